#pragma once
// The request helpers live with the engine now; this name stays for code that includes it.
#include "report/Pozadavek.h"
