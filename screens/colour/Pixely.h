#pragma once

#include "screens/common/InstructionPanel.h"
#include "screens/common/TestScreen.h"

// Defective pixels of an LCD panel: black, white and red fields stepped by
// clicks. The state lives in the background colour, the screen's pointer, the
// panel's visibility and the panel's text.
class Pixely final : public TestScreen {
public:
    explicit Pixely(platform::Desktop& desktop);

    // The rows of its design, in stored order: the first lies on top and takes the click.
    static constexpr platform::LabelId Label1 { 0, "Label1" };
    static constexpr platform::LabelId Label2 { 1, "Label2" };
    static constexpr platform::LabelId Label3 { 2, "Label3" };
    static constexpr platform::PictureId Image2 { 3, "Image2" };

    static constexpr std::string_view k_first_instruction = "Tento test je určen pro LCD panely. Při výrobě se může stát, že budou poškozeny určité tranzistory řídící jednotlivé obrazové body. Výrobce neuznává reklamaci, pokud je počet nefunkčních transistorů menší, než určité číslo (záleží na výrobci panelu), obykle je to 5. Po kliknutí na zelenou šipku bude přes celý panel zobrazena černá barva. Zkontrolujte, zda některý bod nesvítí bíle. Pak kdekoliv na ploše znovu klikněte.";
    static constexpr std::string_view k_second_instruction = "Nyní klikněte na zelenou šipku. Zobrazí se bílá barva a vy podobně, jako v předchozím případě zkontrolujte, zda všechny body svítí bíle a žádný není černý. Až budete s kontrolou hotovi, klikněte kdekoliv na ploše. Zobrazí se červená barva a vy zkontrolujte, zda každý pixel svítí stejně jasnou červenou barvou. Po dalším kliknutí na plochu se vrátíte do menu.";

    void on_resize() override;
    void on_click() override;

private:
    void arrow_clicked();

    InstructionPanel m_panel;
};
