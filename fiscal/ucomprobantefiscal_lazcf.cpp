#include "fiscal/ucomprobantefiscal.h"
