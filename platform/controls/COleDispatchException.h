// The automation exception lives in the base layer, where the document layer throws it too.
#pragma once

#include "platform/base/COleDispatchException.h"
