/*
 * Decodes the embedded hand cursor once and keeps it for the run.
 */
#include "screens/common/HandCursor.h"

#include "screens/common/Pictures.h"

const platform::Cursor& HandCursor()
{
    return pictures::cursor(asset::shell_hand_cur);
}
