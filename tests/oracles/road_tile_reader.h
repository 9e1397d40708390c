// Road tile layouts read with tile rules of its own, apart from the tools' code: whether the road runs from
// the start tile into an end tile, and the fewest slides that make it do so, searched plainly to a small depth.
#pragma once

#include <string>

namespace tw::oracle {

// The layout (N x N codes, row by row) has its road joined: walked from the start tile, every next cell holds
// a tile open toward the cell before it, until an end tile.
bool roadJoinedPlain(const std::string& layout);

// The fewest slides, from 0 to `limit`, of a blank or unfixed two-port tile into an empty neighbouring cell
// after which the road is joined; -1 when more than `limit` are needed.
int slidesToJoinPlain(const std::string& layout, int limit);

}  // namespace tw::oracle
