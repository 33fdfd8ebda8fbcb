// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's form: the presentation layer's table of places and texts
// (present/form.h), with the sizes and rectangles in Qt's types. Behaviour
// lives in the window (main_window.cpp) and its views.

#include <QRect>
#include <QSize>

#include "present/form.h"

namespace velmarine::form {

using present::form::BoxPlace;
using present::form::ButtonPlace;
using present::form::LabelPlace;
using present::form::Place;
using present::form::SpinPlace;

using present::form::kAnimationLabel;
using present::form::kAnimationSpeed;
using present::form::kAnimationSpeedTip;
using present::form::kBoxes;
using present::form::kBoxHeight;
using present::form::kButton1DepartControl;
using present::form::kButton2FinControl;
using present::form::kButton3TraceControl;
using present::form::kButtonPauseControl;
using present::form::kButtonPauseTip;
using present::form::kButtonReplayControl;
using present::form::kButtonReplayName;
using present::form::kButtonReplayTip;
using present::form::kButtonStepControl;
using present::form::kButtonStepTip;
using present::form::kChart1;
using present::form::kChart1Title;
using present::form::kChart2;
using present::form::kChart2Title;
using present::form::kLabels;
using present::form::kLiveCount;
using present::form::kLiveCountName;
using present::form::kRadioGroup1;
using present::form::kRadioGroup1Caption;
using present::form::kRadioGroup1Columns;
using present::form::kRadioGroup1Initial;
using present::form::kRadioGroup1Items;
using present::form::kResumeCaption;
using present::form::kSeedImposedTip;
using present::form::kSeedInput;
using present::form::kSeedInputLabel;
using present::form::kSeedInputTip;
using present::form::kSeedShown;
using present::form::kSeedShownLabel;
using present::form::kSeedShownTip;
using present::form::kSpinEdit1;
using present::form::kSpinEdit2;

constexpr QSize SizeOf(const present::form::Size& s) { return QSize(s.width, s.height); }

// Client size the controls and charts are laid out for.
inline constexpr QSize kDesignSize = SizeOf(present::form::kDesignSize);
// The smallest client area.
inline constexpr QSize kMinimumSize = SizeOf(present::form::kMinimumSize);

constexpr QRect RectOf(const Place& p) { return QRect(p.left, p.top, p.width, p.height); }

}  // namespace velmarine::form
