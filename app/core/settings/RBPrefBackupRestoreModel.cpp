#include "app/core/settings/RBPrefBackupRestoreModel.h"
