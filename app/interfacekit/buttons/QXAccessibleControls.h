#pragma once

// Gives the kit's self-drawn controls their accessibility roles (button, check box, tool bar,
// group, text field), so that assistive tools present them as the controls they are. Their
// names are the controls' accessibility labels. Safe to call any number of times.
void qxInstallAccessibleControls();
