#include "settings/RBPrefBackupRestoreModel.h"
