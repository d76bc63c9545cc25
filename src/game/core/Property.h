#pragma once

#include <utility>

/// A value with a virtual getter and setter, `getName` and `setName`, declared where it stands so that a record
/// reads as the list of its fields. What follows it in the class is private until said otherwise.
#define PROPERTY(Type, Name)                                                                                           \
protected:                                                                                                             \
    Type _##Name{};                                                                                                    \
                                                                                                                       \
public:                                                                                                                \
    virtual Type get##Name() const {                                                                                   \
        return _##Name;                                                                                                \
    }                                                                                                                  \
    virtual void set##Name(Type value) {                                                                               \
        _##Name = std::move(value);                                                                                    \
    }                                                                                                                  \
                                                                                                                       \
private:
