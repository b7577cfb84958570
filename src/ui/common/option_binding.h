#pragma once

#include "model/options.h"
#include "ui/common/form_builder.h"

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QPlainTextEdit;

namespace tarvinex::ui {

// Binds the generator options to the controls that show them, both ways, and runs the reactions
// that the pages register for the options they follow.
//
// A user's edit goes into the options model through user-only signals (clicked, textEdited,
// activated), which program code never emits; every real change the model reports is mirrored
// into its control and then handed to the option's reactions. Mirroring never feeds back. A toggle
// button's reactions run on the user's click only.
class OptionBinding : private OptionsObserver {
public:
    // Runs a handler under the window's error rule.
    using Guard = std::function<void(const std::function<void()>&)>;

    OptionBinding(GeneratorOptions& options, const OptionControls& controls, Guard guarded);
    ~OptionBinding() override;

    // Runs reaction whenever the option changes, after its control shows the new value.
    void onChange(Opt id, std::function<void()> reaction);
    // Runs reaction when program code is about to move the spinner to a new position.
    void onSpinnerChanging(Opt spinner, std::function<void()> reaction);

    // Shows the option's value in its control.
    void show(Opt id);

private:
    void connectControl(Opt id);
    void react(Opt id);
    void optionChanged(Opt id) override;
    void spinnerPositionChanging(Opt spinner) override;

    GeneratorOptions& m_options;
    const OptionControls& m_controls;
    Guard m_guarded;
    std::array<std::vector<std::function<void()>>, kOptionCount> m_reactions;
    std::array<std::vector<std::function<void()>>, kOptionCount> m_spinnerReactions;
};

// Checks or unchecks a radio button that belongs to an exclusive group. Code may leave a group
// with no member on, which the button's own exclusivity would refuse. Tab then stops at the
// group's checked button only (at every one while none is checked).
void setRadioChecked(QAbstractButton* radio, bool on);

// A memo's lines as an option keeps them, with CR LF line breaks.
std::string linesFromMemo(const QPlainTextEdit* memo);

} // namespace tarvinex::ui
