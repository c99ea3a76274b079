#pragma once

#include "screens/common/TestScreen.h"

// The start screen and hub: the maker's logo, the title, seven entries that
// open the tests, a photograph of a monitor, the quit picture and an advisory
// text along the bottom. It holds no state.
class Menu final : public TestScreen {
public:
    explicit Menu(platform::Desktop& desktop);

    static constexpr std::string_view k_advisory_text = "Před zahájením testování nastavte u LCD panelu jiné rozlišení, než pro které je konstruován; u CRT monitorů nastavte co největší podporované rozlišení  a maximální podporovanou obnovovací frekvenci.";

    void on_resize() override;
    // The system's close command on the menu ends the program, as the quit picture does.
    void on_close_command() override;

private:
    platform::Label& m_label1;
    platform::Picture& m_image1;
    platform::Picture& m_image11;
};
