#pragma once

// The headless back end as the tests drive it. The tests' one policy on top
// of the platform's: when a loop's input runs out, the back end answers as a
// user who presses Enter. Only the message box's nested loop ever waits with
// nothing queued, so a test that opens a box without dismissing it ends it
// there instead of turning for ever.

#include "platform/headless/headless_driver.h"

namespace testing_support {

using platform::HeadlessBackend;

class HeadlessDriver : public platform::HeadlessDriver {
public:
    explicit HeadlessDriver(platform::Size display)
        : platform::HeadlessDriver(display)
    {
        backend().set_out_of_input([] { return platform::Event { platform::Event::Type::KeyDown, 0, 0, platform::Key::Enter }; });
    }
};

}
