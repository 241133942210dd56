#pragma once

#include "settings/RBPrefModelGeneric.h"

class RBPrefBackupRestoreModel : public RBPrefModelGeneric {
    Q_OBJECT
public:
    using RBPrefModelGeneric::RBPrefModelGeneric;
};
