#pragma once

#include "model/options.h"
#include "ui/common/form_builder.h"

#include <functional>

class QAbstractButton;
class QPlainTextEdit;

namespace tarvinex::ui {

// Binds the generator options to the controls that show them, both ways.
//
// A user's edit goes into the options model through user-only signals (clicked, textEdited,
// activated), which program code never emits; every real change the model reports is mirrored
// into its control and then handed to the window's reaction. Mirroring never feeds back.
class OptionBinding : private OptionsObserver {
public:
    struct Reactions {
        // Runs a handler under the window's error rule.
        std::function<void(const std::function<void()>&)> guarded;
        // An option changed (after its control shows the new value).
        std::function<void(Opt)> changed;
        // Program code is about to step a spinner.
        std::function<void(Opt)> spinnerChanging;
    };

    OptionBinding(GeneratorOptions& options, const OptionControls& controls, Reactions reactions);
    ~OptionBinding() override;

    // Shows the option's value in its control.
    void show(Opt id);

private:
    void connectControl(Opt id);
    void optionChanged(Opt id) override;
    void spinnerPositionChanging(Opt spinner) override;

    GeneratorOptions& m_options;
    const OptionControls& m_controls;
    Reactions m_reactions;
};

// Checks or unchecks a radio button that belongs to an exclusive group. Code may leave a group
// with no member on, which the button's own exclusivity would refuse.
void setRadioChecked(QAbstractButton* radio, bool on);

// A memo's lines as an option keeps them, with CR LF line breaks.
std::string linesFromMemo(const QPlainTextEdit* memo);

} // namespace tarvinex::ui
