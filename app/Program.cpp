/*
 * Installs the hand pointer, then shows the menu as the first screen.
 */
#include "app/Program.h"

#include "app/Menu.h"
#include "screens/common/HandCursor.h"

void start_program(platform::Desktop& desktop)
{
    desktop.backend().set_custom_cursor(HandCursor());
    desktop.show<Menu>();
}
