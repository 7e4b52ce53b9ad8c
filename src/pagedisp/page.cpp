#include "pagedisp/pagedisp.h"
namespace kemi::pagedisp {
void SetTextColours(int fore, int back) { CurrentFore = fore; CurrentBack = back; }
}
