#pragma once

#include <string>
#include <vector>

/// Reads one comma-separated table of the resources into rows of raw text fields. Fields are neither trimmed nor
/// converted; a manager picks its header rows and columns itself.
class GCCsvHelper {
public:
    GCCsvHelper();

    /// Replaces the table with the file's rows. False, with no rows, when the file is missing, unreadable or empty.
    bool openAndResolveFile(const char* path);
    /// The field's text, or "" outside the table or past the end of a short row. Valid while the reader lives.
    const char* getData(unsigned row, unsigned column) const;
    unsigned getRowCount() const { return static_cast<unsigned>(_rows.size()); }
    /// The number of fields of the widest row; 0 before a file is read.
    unsigned getColumnCount() const { return _max; }

    /// Appends each non-empty line of `content`; a run of line ends counts as one, and a last line needs none.
    void rowSplit(std::vector<std::string>& rows, const std::string& content, char lineEnd) const;
    /// Appends the fields of one line. A quoted field keeps its separators and has no escapes; a line that ends
    /// with a separator has a last, empty, field.
    void fieldSplit(std::vector<std::string>& fields, std::string line) const;

private:
    bool readQuotedField(std::vector<std::string>& fields, const std::string& line, size_t& position) const;
    void readPlainField(std::vector<std::string>& fields, const std::string& line, size_t& position) const;

    std::string _separator;
    std::vector<std::vector<std::string>> _rows;
    unsigned _max = 0;
};
