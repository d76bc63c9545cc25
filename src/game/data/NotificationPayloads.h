#pragma once

#include "engine/Object.h"

#include <cstdint>

// The objects that notifications carry. The poster makes one for one post and lets it go afterwards; an observer
// reads it during its call only, after checking that there is one.

/// One number: stars, lives, a score, a page, a level or a board.
class CCInt : public engine::Object {
public:
    int32_t value = 0;
};

/// Progress from 0 to 1, or a note's length in seconds.
class CFloat : public engine::Object {
public:
    float value = 0;
};

class CCCBool : public engine::Object {
public:
    bool value = false;
};

/// A judge code and the combo at that moment.
class CComob : public engine::Object {
public:
    int32_t judge = 0;
    int32_t combo = 0;
};

class CCPos : public engine::Object {
public:
    float x = 0;
    float y = 0;
};

/// A position and what happened there: 0 a hit, 1 a miss.
class CCPos1 : public engine::Object {
public:
    float x = 0;
    float y = 0;
    int32_t kind = 0;
};

class CCReWard : public engine::Object {
public:
    bool flag = false;
    int32_t value = 0;
};
