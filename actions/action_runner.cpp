#include "actions/action_runner.h"
