/*
 * Passes the installer's call on to the promotions' declaration, its single step.
 */
#include "sale/uinstalar_sale.h"

void InstalarSale() { DeclararGanchosPromociones(); }
