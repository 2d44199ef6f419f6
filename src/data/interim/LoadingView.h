// The old name of the loading view, kept for callers that still use it.
#pragma once

#include "screens/LoadingView.h"

namespace datainterim {
using LoadingView = ::LoadingView;
}
