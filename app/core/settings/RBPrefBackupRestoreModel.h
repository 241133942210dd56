#pragma once

#include "app/core/settings/RBPrefModelGeneric.h"

class RBPrefBackupRestoreModel : public RBPrefModelGeneric {
    Q_OBJECT
public:
    using RBPrefModelGeneric::RBPrefModelGeneric;
};
