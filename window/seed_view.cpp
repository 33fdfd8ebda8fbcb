// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/seed_view.h"

#include <QColor>
#include <QPalette>
#include <QPushButton>

#include "window/form_controls.h"
#include "window/form_description.h"
#include "window/form_parts.h"
#include "window/ui_text.h"

namespace velmarine {

using namespace form;

// The labels, the line edit, the shown box and the replay button are all parented to form, so form
// owns and deletes them.
SeedView::SeedView(QWidget& form) {
    for (const LabelPlace& l : {kSeedInputLabel, kSeedShownLabel}) MakeLabel(&form, l);
    input_ = new QLineEdit(&form);
    input_->setObjectName(QLatin1String(kSeedInput.name));
    input_->setGeometry(RectOf(kSeedInput));
    // The validator is parented to input_ and is deleted with it.
    input_->setValidator(new SeedValidator(input_));
    input_->setAccessibleName(UiText(kSeedInputLabel.text));
    input_->setToolTip(UiText(kSeedInputTip));
    shown_ = new ResultBox(&form);
    shown_->setObjectName(QLatin1String(kSeedShown.name));
    shown_->setGeometry(RectOf(kSeedShown));
    shown_->setAccessibleName(UiText(kSeedShownLabel.text));
    shown_->setDescription(UiText(kSeedShownTip));
    // "Rejouer cette graine": the shown seed, imposed on the next runs.
    QPushButton* replay = MakeButton(&form, kButtonReplayControl);
    replay->setAccessibleName(UiText(kButtonReplayName));
    replay->setToolTip(UiText(kButtonReplayTip));
    // Both pointers are captured by value and input_ is the context object, so the connection ends
    // when the line edit is destroyed; a shown seed that is empty or only spaces leaves the input
    // as it is.
    QObject::connect(replay, &QPushButton::clicked, input_, [input = input_, shown = shown_] {
        const QString seed = shown->text().trimmed();
        if (!seed.isEmpty()) input->setText(seed);
    });
    // A seed in the box is in force, every run using it: its tip says so and
    // its background marks it.
    QObject::connect(input_, &QLineEdit::textChanged, input_,
                     [input = input_, &form](const QString& text) {
                         // Spaces alone count as no seed, so the tip and background go back to
                         // normal.
                         const bool imposed = !text.trimmed().isEmpty();
                         input->setToolTip(UiText(imposed ? kSeedImposedTip : kSeedInputTip));
                         // The palette starts from the form's own each time, so emptying the box
                         // restores the form's Base colour instead of keeping the highlight.
                         QPalette look = form.palette();
                         if (imposed) look.setColor(QPalette::Base, QColor(0xff, 0xf3, 0xc4));
                         input->setPalette(look);
                     });
}

}  // namespace velmarine
