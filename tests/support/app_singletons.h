// The program's shared objects, destroyed so that a test starts from none
// (each is made again on its first use).
#pragma once

#include "app/panels/notches_tooltip.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/tooltip.h"
#include "session/profile_data.h"

inline void DestroyAppSingletons() {
    CComments::DestroyInstance();
    CDialogConfirmation::DestroyInstance();
    CNotchesTooltip::DestroyInstance();
    CProfileData::DestroyInstance();
    CTooltip::DestroyInstance();
}
