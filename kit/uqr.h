#pragma once
// QR codes as pictures for the printed documents: the code lives in platform/ so that the
// printing library, which links no widgets, draws them too.

#include "platform/uqr.h"
