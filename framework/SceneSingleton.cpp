// SceneSingleton is a template; this unit checks that its header stands alone.
#include "framework/SceneSingleton.h"
