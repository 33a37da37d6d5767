#include "actors/StatValueData.h"
