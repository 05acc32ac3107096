// Reference-table lookups of TConversao.
#include "classConversao.h"
