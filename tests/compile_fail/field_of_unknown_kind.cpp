// expect: the member's type is not a field kind
#include <map>

#include "engine/core/Registry.h"

class Table : public vantage::Component {
    VANTAGE_COMPONENT(Table)
public:
    std::map<int, int> rows;
};

VANTAGE_REGISTER(Table, [](auto& t) { t.field("rows", &Table::rows); })
