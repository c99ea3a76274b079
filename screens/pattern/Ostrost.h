#pragma once

#include "screens/common/TestScreen.h"

// Sharpness from the centre out to the corners, in three stages stepped by
// clicks on the text: icons in the corners and the centre, two thin lines,
// then a message box that the user drags about the display.
class Ostrost final : public TestScreen {
public:
    explicit Ostrost(platform::Desktop& desktop);

    static constexpr std::string_view k_first_instruction = "Zkontrolujte, zda ikony v rozích obrazovky jsou stejně ostré, jako ikona uprostřed. Obecně platí, že obraz je nejlépe zaostřen u středu obrazovky a směrem ke krajům obrazovky se ostrost zhoršuje. Pokud je vidět rozdíl ostrosti v těchto ikonách, je monitor špatně navržen. Klikněte na tento nápis pro pokračování.";
    static constexpr std::string_view k_second_instruction = "Na ploše jsou nyní dvě tenké čáry. Vodorovná a svislá. Obě čáry musí být tenké a ostré. Pokud se v okolí čar zobrazuje jiná než černá, resp. bílá barva, není monitor dobře navržený. Klikněte na text pro pokračování.";
    static constexpr std::string_view k_question = "Jsou okraje tohoto okna ostré? Nejsou obrysové čáry křivé? Posouvejte toto okno po obrazovce, zajeďte s ním i do rohů. Všude by měly být obrysové hrany ostré. Pro ukončení testu klikněte na OK nebo stiskněte Enter.";
    static constexpr std::string_view k_question_title = "Test ostrosti monitoru";

    void on_resize() override;

private:
    void step();

    platform::Line& m_line1;
    platform::Line& m_line2;
    platform::Label& m_label1;
    platform::Picture& m_image1;
    platform::Picture& m_image2;
    platform::Picture& m_image3;
    platform::Picture& m_image4;
    platform::Picture& m_image5;
};
