#pragma once

#include "screens/common/TestScreen.h"

// The start screen and hub: the maker's logo, the title, seven entries that
// open the tests, a photograph of a monitor, the quit picture and an advisory
// text along the bottom. It holds no state.
class Menu final : public TestScreen {
public:
    explicit Menu(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::LabelId Label1 { 0, "Label1" };
    static constexpr platform::PictureId Image11 { 1, "Image11" };
    static constexpr platform::PictureId Image10 { 2, "Image10" };
    static constexpr platform::PictureId Image9 { 3, "Image9" };
    static constexpr platform::PictureId Image8 { 4, "Image8" };
    static constexpr platform::PictureId Image7 { 5, "Image7" };
    static constexpr platform::PictureId Image6 { 6, "Image6" };
    static constexpr platform::PictureId Image5 { 7, "Image5" };
    static constexpr platform::PictureId Image4 { 8, "Image4" };
    static constexpr platform::PictureId Image3 { 9, "Image3" };
    static constexpr platform::PictureId Image2 { 10, "Image2" };
    static constexpr platform::PictureId Image1 { 11, "Image1" };

    static constexpr std::string_view k_advisory_text = "Před zahájením testování nastavte u LCD panelu jiné rozlišení, než pro které je konstruován; u CRT monitorů nastavte co největší podporované rozlišení  a maximální podporovanou obnovovací frekvenci.";

    void on_resize() override;
    // The system's close command on the menu ends the program, as the quit picture does.
    void on_close_command() override;

private:
    platform::Label& m_label1;
    platform::Picture& m_image1;
    platform::Picture& m_image11;
};
