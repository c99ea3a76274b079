#pragma once

#include "screens/common/CornerLayout.h"
#include "screens/common/TestScreen.h"

// Five equal circles, one in each corner and one in the middle; none may look
// flattened. A click on the text returns to the menu.
class Geometrie final : public TestScreen {
public:
    explicit Geometrie(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::LabelId Label1 { 0, "Label1" };
    static constexpr platform::PictureId Image5 { 1, "Image5" };
    static constexpr platform::PictureId Image4 { 2, "Image4" };
    static constexpr platform::PictureId Image3 { 3, "Image3" };
    static constexpr platform::PictureId Image2 { 4, "Image2" };
    static constexpr platform::PictureId Image1 { 5, "Image1" };

    static constexpr std::string_view k_instruction = "Zde je 5 kružnic. Pokud se vám třeba jen jedna jeví jako mírně zploštělá nebo přímo jako elipsa, není monitor vhodný pro práci s grafikou! Klikněte na tento text pro návrat do menu.";

    void on_resize() override;

private:
    platform::Label& m_label1;
    CornerPictures m_corners; // Image2 to Image5
};
