#pragma once

#include "platform/decode.h"

// The pointing hand that every clickable label and picture shows: the
// program's one custom pointer.
const platform::Cursor& HandCursor();
