#pragma once

#include "screens/common/TestScreen.h"

// Five equal circles, one in each corner and one in the middle; none may look
// flattened. A click on the text returns to the menu.
class Geometrie final : public TestScreen {
public:
    explicit Geometrie(platform::Desktop& desktop);

    static constexpr std::string_view k_instruction = "Zde je 5 kružnic. Pokud se vám třeba jen jedna jeví jako mírně zploštělá nebo přímo jako elipsa, není monitor vhodný pro práci s grafikou! Klikněte na tento text pro návrat do menu.";

    void on_resize() override;

private:
    platform::Label& m_label1;
    platform::Picture& m_image2;
    platform::Picture& m_image3;
    platform::Picture& m_image4;
    platform::Picture& m_image5;
};
