#pragma once

#include "ui/List.h"

/// Makes a row of a column span the list between its side margins, so that rows drawn for one width fill a wider
/// screen; their pins place what they hold.
inline void fitRowToList(const ui::List& list, ui::Object& row) {
    const ui::Margin& margin = list.getMargin();
    row.setSize({list.getWidth() - margin.left - margin.right, row.getHeight()});
}
