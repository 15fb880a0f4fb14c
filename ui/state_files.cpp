#include "ui/state_files.h"
