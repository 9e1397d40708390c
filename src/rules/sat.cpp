// Conflict-driven clause learning: unit propagation over two watched literals per clause (two-literal clauses
// as lists of implications), a learnt clause from the first unique implication point of each conflict, the
// most active variable branched on first with its last value, and restarts on the Luby sequence.
#include "rules/sat.h"

#include <algorithm>
#include <utility>

namespace tw {

namespace {

// The Luby sequence 1 1 2 1 1 2 4 1 1 2 ... at position i (from 0).
std::uint64_t luby(std::uint64_t i) {
  std::uint64_t size = 1, exponent = 0;
  // Grows size through 1, 3, 7, 15 to the shortest full run that covers position i; the last term
  // of a run of that size is 2^exponent.
  while (size < i + 1) {
    size = 2 * size + 1;
    ++exponent;
  }
  // Unless i is the run's last position, it falls in one of the two equal halves before it, so
  // halve and reduce i. Position 4: size 7 becomes 3 and i becomes 1, then size 1 and i 0, which
  // gives 1.
  while (size - 1 != i) {
    size = (size - 1) / 2;
    --exponent;
    i %= size;
  }
  return std::uint64_t{1} << exponent;
}

// bumpBy_ grows by this factor after each conflict, which ranks variables as if older activity had
// shrunk by 0.95, without touching the whole array.
constexpr double kDecay = 1 / 0.95;

}  // namespace

int SatSolver::addVariable() {
  const int v = variables();
  value_.push_back(-1);
  model_.push_back(0);
  phase_.push_back(0);
  levelOf_.push_back(0);
  reason_.push_back(kNoReason);
  activity_.push_back(0);
  seen_.push_back(0);
  late_.push_back(0);
  heapIndex_.push_back(-1);
  watches_.resize(2 * value_.size());
  binaries_.resize(2 * value_.size());
  // Comes last because the heap reads the variable's activity and writes its heapIndex_ entry.
  heapInsert(v);
  return v;
}

// Relies on level 0, where solve() leaves the solver on return: the values read here are then
// permanent, so false literals can be dropped and a clause with a true one skipped.
bool SatSolver::addClause(std::span<const Lit> clause) {
  if (broken_) return false;
  std::vector<Lit>& kept = scratch_;
  kept.assign(clause.begin(), clause.end());
  // Sorting puts repeats side by side, and also the two literals of one variable, 2v and 2v + 1.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  std::size_t open = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i + 1 < kept.size() && kept[i + 1] == (kept[i] ^ 1)) return true;  // holds both ways: always true
    const int v = litValue(kept[i]);
    if (v == 1) return true;
    if (v < 0) kept[open++] = kept[i];
  }
  kept.resize(open);
  // With no literal left, level 0 already makes the clause false, and broken_ stays set for good.
  if (kept.empty()) return !(broken_ = true);
  if (kept.size() == 1) {
    // A single literal needs no stored clause: it becomes a level 0 fact, propagated at once so
    // that later clauses are simplified by it.
    assign(kept[0], kNoReason);
    if (propagate() != kNoReason) broken_ = true;
    return !broken_;
  }
  attach(kept, 0);
  return true;
}

// The first two literals become the watched ones, so the caller's order matters for learnt
// clauses. Growing arena_ may move it, so pointers from lits() must not be held across this call.
int SatSolver::attach(std::span<const Lit> clause, int glue) {
  const int index = static_cast<int>(start_.size());
  start_.push_back(static_cast<std::uint32_t>(arena_.size()));
  size_.push_back(static_cast<int>(clause.size()));
  glue_.push_back(glue);
  arena_.insert(arena_.end(), clause.begin(), clause.end());
  watch(index);
  return index;
}

void SatSolver::watch(int index) {
  const Lit* clause = lits(index);
  if (size(index) == 2) {
    binaries_[clause[0]].push_back({clause[1], index});
    binaries_[clause[1]].push_back({clause[0], index});
  } else {
    watches_[clause[0]].push_back({index, clause[1]});
    watches_[clause[1]].push_back({index, clause[0]});
  }
}

int SatSolver::glueOf(std::span<const Lit> clause) {
  // A new stamp makes older marks in levelStamp_ stale without clearing them. Literals at levels
  // 5, 3 and 3 give a glue of 2.
  ++stamp_;
  int glue = 0;
  for (Lit l : clause) {
    const int at = levelOf_[l >> 1];
    if (levelStamp_.size() <= static_cast<std::size_t>(at)) levelStamp_.resize(static_cast<std::size_t>(at) + 1, 0);
    if (levelStamp_[static_cast<std::size_t>(at)] != stamp_) levelStamp_[static_cast<std::size_t>(at)] = stamp_, ++glue;
  }
  return glue;
}

void SatSolver::reduce() {
  // Keeps the learnt clauses whose literals span few decision levels (those most often of use again), the
  // better half of them, and drops what level 0 has settled from every clause.
  std::vector<int> glues;
  for (std::size_t c = 0; c < glue_.size(); ++c)
    if (glue_[c] > kKeptGlue) glues.push_back(glue_[c]);
  std::sort(glues.begin(), glues.end());
  const int cut = glues.empty() ? 0 : glues[glues.size() / 2];
  std::vector<Lit> arena;
  std::vector<std::uint32_t> start;
  std::vector<int> sizes, glue;
  std::uint32_t kept = 0;
  for (std::size_t c = 0; c < start_.size(); ++c) {
    const int g = glue_[c];
    // Ties at the cut are dropped alternately, or many equal glues would all stay. For glues 4, 5,
    // 5, 6 the cut is 5: the 4 and the first 5 stay, the second 5 and the 6 go.
    if (g > kKeptGlue && (g > cut || (g == cut && (kept++ & 1u)))) continue;
    const Lit* l = lits(static_cast<int>(c));
    const std::size_t from = arena.size();
    bool holds = false;
    for (int j = 0; j < size(static_cast<int>(c)) && !holds; ++j) {
      const int v = litValue(l[j]);
      if (v == 1) holds = true;
      else if (v < 0) arena.push_back(l[j]);
    }
    // Takes back the literals already copied when the clause turns out to hold.
    if (holds || arena.size() - from < 2) {
      arena.resize(from);
      continue;
    }
    start.push_back(static_cast<std::uint32_t>(from));
    sizes.push_back(static_cast<int>(arena.size() - from));
    glue.push_back(g);
  }
  arena_ = std::move(arena);
  start_ = std::move(start);
  size_ = std::move(sizes);
  glue_ = std::move(glue);
  // Clause indexes have shifted, so the lists are rebuilt from nothing. The literals copied were
  // all unassigned, so any two may be watched.
  for (auto& w : watches_) w.clear();
  for (auto& b : binaries_) b.clear();
  for (int c = 0; c < static_cast<int>(start_.size()); ++c) watch(c);
  // Old reasons would name the wrong clauses. Level 0 can do without them, since analyse() and
  // implied() skip its variables.
  for (Lit l : trail_) reason_[l >> 1] = kNoReason;
}

// The literal must be unassigned. When a reason is given, that clause must hold l at position 0,
// because analyse() and implied() read its causes from position 1 on.
void SatSolver::assign(Lit l, int reason) {
  const int v = l >> 1;
  value_[v] = static_cast<signed char>((l & 1) ^ 1);
  levelOf_[v] = level();
  reason_[v] = reason;
  trail_.push_back(l);
}

// head_ splits the trail into literals already worked through and those waiting; assignments made
// here join the end of the same queue.
int SatSolver::propagate() {
  while (head_ < trail_.size()) {
    const Lit falseLit = trail_[head_++] ^ 1;
    for (const Implied& b : binaries_[falseLit]) {
      const int v = litValue(b.lit);
      if (v == 1) continue;
      if (v == 0) return b.clause;
      // A reason clause holds the literal it made true first.
      Lit* c = lits(b.clause);
      if (c[0] != b.lit) std::swap(c[0], c[1]);
      assign(b.lit, b.clause);
    }
    // This reference stays good while watches move: a moved watch goes to a literal that is not
    // false, hence to another list.
    std::vector<Watch>& watching = watches_[falseLit];
    std::size_t keep = 0;
    for (std::size_t i = 0; i < watching.size(); ++i) {
      const Watch w = watching[i];
      if (litValue(w.blocker) == 1) {
        watching[keep++] = w;
        continue;
      }
      Lit* c = lits(w.clause);
      const int n = size(w.clause);
      // Puts the false watch at position 1, so position 0 holds the other watch, the one that may
      // become implied.
      if (c[0] == falseLit) std::swap(c[0], c[1]);
      if (litValue(c[0]) == 1) {
        watching[keep++] = {w.clause, c[0]};
        continue;
      }
      bool moved = false;
      for (int k = 2; k < n; ++k) {
        // An unassigned or a true literal will do as the new watch.
        if (litValue(c[k]) != 0) {
          std::swap(c[1], c[k]);
          watches_[c[1]].push_back({w.clause, c[0]});
          moved = true;
          break;
        }
      }
      if (moved) continue;
      // No replacement exists, so the clause keeps this watch and either implies c[0] or is in
      // conflict.
      watching[keep++] = {w.clause, c[0]};
      if (litValue(c[0]) == 0) {
        // Carries over the entries not yet visited before the list is cut; otherwise their clauses
        // would lose a watch.
        for (++i; i < watching.size(); ++i) watching[keep++] = watching[i];
        watching.resize(keep);
        return w.clause;
      }
      assign(c[0], w.clause);
    }
    watching.resize(keep);
  }
  return kNoReason;
}

void SatSolver::analyse(int conflict, std::vector<Lit>& learnt, int& backLevel) {
  // Position 0 is held for the literal that the clause will imply after backtracking, known only
  // at the end of the loop.
  learnt.assign(1, 0);
  int open = 0;  // literals of the conflict's level still to resolve
  Lit p = -1;
  std::size_t at = trail_.size();
  do {
    const Lit* c = lits(conflict);
    // The conflict clause is read whole; a reason clause skips position 0, which is p itself.
    for (int j = p < 0 ? 0 : 1; j < size(conflict); ++j) {
      const int v = c[j] >> 1;
      if (seen_[v] || levelOf_[v] == 0) continue;
      seen_[v] = 1;
      bump(v);
      if (levelOf_[v] >= level()) ++open;
      else learnt.push_back(c[j]);
    }
    // Walks back to the latest marked literal. While open is above 0 it belongs to the conflict's
    // level, since lower levels lie earlier on the trail.
    while (!seen_[trail_[--at] >> 1]) {
    }
    p = trail_[at];
    conflict = reason_[p >> 1];
    seen_[p >> 1] = 0;
    --open;
  } while (open > 0);
  learnt[0] = p ^ 1;
  // A literal whose reason is made false by the others already is left out.
  std::uint32_t levels = 0;
  for (std::size_t i = 1; i < learnt.size(); ++i) levels |= levelBit(learnt[i] >> 1);
  cleared_.clear();
  std::size_t kept = 1;
  for (std::size_t i = 1; i < learnt.size(); ++i) {
    if (reason_[learnt[i] >> 1] == kNoReason || !implied(learnt[i], levels)) {
      learnt[kept++] = learnt[i];
    } else {
      // The mark stays until minimising ends, because later calls of implied() may rest on it.
      cleared_.push_back(learnt[i] >> 1);
    }
  }
  for (std::size_t i = 1; i < kept; ++i) seen_[learnt[i] >> 1] = 0;
  for (int v : cleared_) seen_[v] = 0;
  learnt.resize(kept);
  backLevel = 0;
  std::size_t highest = 1;
  for (std::size_t i = 1; i < learnt.size(); ++i) {
    if (levelOf_[learnt[i] >> 1] > backLevel) {
      backLevel = levelOf_[learnt[i] >> 1];
      highest = i;
    }
  }
  // Watches the literal of the highest remaining level, so that backtracking past that level frees
  // both watches together. With levels 7, 2, 5, 3 backLevel is 5 and the 5 moves to position 1.
  if (learnt.size() > 1) std::swap(learnt[1], learnt[highest]);
  bumpBy_ *= kDecay;
}

// Needs a literal that has a reason. Marks made by a successful call stay, so later calls reuse
// what was shown; a failed call removes only its own.
bool SatSolver::implied(Lit l, std::uint32_t levels) {
  stack_.assign(1, l);
  const std::size_t mark = cleared_.size();
  while (!stack_.empty()) {
    const int c = reason_[stack_.back() >> 1];
    stack_.pop_back();
    const Lit* lit = lits(c);
    for (int j = 1; j < size(c); ++j) {
      const int v = lit[j] >> 1;
      if (seen_[v] || levelOf_[v] == 0) continue;
      // A level outside the clause can't lead back to its literals. Levels 3 and 35 share a bit,
      // which only costs a longer search.
      if (reason_[v] == kNoReason || (levelBit(v) & levels) == 0) {
        for (std::size_t k = mark; k < cleared_.size(); ++k) seen_[cleared_[k]] = 0;
        cleared_.resize(mark);
        return false;
      }
      seen_[v] = 1;
      cleared_.push_back(v);
      stack_.push_back(lit[j]);
    }
  }
  return true;
}

void SatSolver::backtrack(int toLevel) {
  if (level() <= toLevel) return;
  // trailStart_[toLevel] is where level toLevel + 1 begins, so everything from there on is undone.
  const std::size_t start = static_cast<std::size_t>(trailStart_[toLevel]);
  for (std::size_t i = trail_.size(); i-- > start;) {
    const int v = trail_[i] >> 1;
    // Remembers the value for the next time the variable is branched on.
    phase_[v] = value_[v];
    value_[v] = -1;
    reason_[v] = kNoReason;
    if (heapIndex_[v] < 0) heapInsert(v);
  }
  for (int v : deferred_)
    if (heapIndex_[v] < 0 && value_[v] < 0) heapInsert(v);
  deferred_.clear();
  trail_.resize(start);
  trailStart_.resize(static_cast<std::size_t>(toLevel));
  head_ = start;
}

void SatSolver::bump(int v) {
  activity_[v] += bumpBy_;
  if (activity_[v] > 1e100) {
    // Scaling the activities and the increment alike avoids overflow and keeps the heap's order.
    for (double& a : activity_) a *= 1e-100;
    bumpBy_ *= 1e-100;
  }
  if (heapIndex_[v] >= 0) heapUp(heapIndex_[v]);
}

int SatSolver::pickBranch() {
  while (!heap_.empty()) {
    const int v = heapPop();
    if (value_[v] >= 0) continue;
    if (late_[v]) {
      deferred_.push_back(v);
      continue;
    }
    return v;
  }
  // The deferred variables stay in the list here; backtrack() returns them to the heap.
  for (int v : deferred_)
    if (value_[v] < 0) return v;
  return -1;
}

SatSolver::Answer SatSolver::solve(std::uint64_t maxDecisions, const std::atomic<std::uint64_t>* bound) {
  if (broken_) return Answer::Unsatisfiable;
  backtrack(0);
  if (propagate() != kNoReason) {
    broken_ = true;
    return Answer::Unsatisfiable;
  }
  const std::uint64_t lastDecision = decisions_ + maxDecisions;
  std::vector<Lit> learnt;
  for (std::uint64_t restarts = 0;; ++restarts) {
    std::uint64_t allowed = luby(restarts) * restartUnit_;
    for (;;) {
      const int conflict = propagate();
      if (conflict != kNoReason) {
        ++conflicts_;
        // A conflict at level 0 rests on no decision, so no assignment can satisfy the clauses.
        if (level() == 0) {
          broken_ = true;
          return Answer::Unsatisfiable;
        }
        int backLevel = 0;
        analyse(conflict, learnt, backLevel);
        backtrack(backLevel);
        if (learnt.size() == 1) {
          assign(learnt[0], kNoReason);
        } else {
          // Must come before assign(), which overwrites the level of learnt[0]; backtrack() leaves
          // levelOf_ as it was, so the conflict's level still counts.
          const int glue = glueOf(learnt);
          assign(learnt[0], attach(learnt, glue));
          ++learntSince_;
        }
        if (allowed > 0) --allowed;
        continue;
      }
      // Tested only once propagation ends without conflict, so a restart never leaves one
      // unhandled. With a unit of 64 the first runs allow 64, 64 and 128 conflicts.
      if (allowed == 0) break;
      const int v = pickBranch();
      if (v < 0) {
        for (int u = 0; u < variables(); ++u) model_[u] = value_[u];
        backtrack(0);
        return Answer::Satisfiable;
      }
      if (decisions_ >= lastDecision || (bound && decisions_ > bound->load(std::memory_order_relaxed))) {
        backtrack(0);
        return Answer::Unknown;
      }
      ++decisions_;
      // The new level opens before the assignment, so the decision belongs to it and is undone
      // with it.
      trailStart_.push_back(static_cast<int>(trail_.size()));
      assign(phase_[v] == 1 ? yes(v) : no(v), kNoReason);
    }
    backtrack(0);
    // Runs only after the return to level 0, because reduce() treats current values as permanent.
    if (learntSince_ >= reduceAt_) {
      reduce();
      learntSince_ = 0;
      reduceAt_ += kReduceStep;
    }
  }
}

// Shifts less active parents down into the gap and writes v once at its final place, keeping
// heapIndex_ in step.
void SatSolver::heapUp(int i) {
  const int v = heap_[i];
  while (i > 0) {
    const int parent = (i - 1) / 2;
    if (activity_[heap_[parent]] >= activity_[v]) break;
    heap_[i] = heap_[parent];
    heapIndex_[heap_[i]] = i;
    i = parent;
  }
  heap_[i] = v;
  heapIndex_[v] = i;
}

void SatSolver::heapDown(int i) {
  const int v = heap_[i];
  const int size = static_cast<int>(heap_.size());
  for (;;) {
    int child = 2 * i + 1;
    if (child >= size) break;
    // Picks the more active child, so that the one moved up outranks its sibling.
    if (child + 1 < size && activity_[heap_[child + 1]] > activity_[heap_[child]]) ++child;
    if (activity_[heap_[child]] <= activity_[v]) break;
    heap_[i] = heap_[child];
    heapIndex_[heap_[i]] = i;
    i = child;
  }
  heap_[i] = v;
  heapIndex_[v] = i;
}

// The variable must not be in the heap yet; backtrack() tests heapIndex_ for that.
void SatSolver::heapInsert(int v) {
  heap_.push_back(v);
  heapUp(static_cast<int>(heap_.size()) - 1);
}

int SatSolver::heapPop() {
  const int top = heap_.front();
  heapIndex_[top] = -1;
  const int last = heap_.back();
  heap_.pop_back();
  // When top was the only entry, last is the same variable and its index must stay -1.
  if (!heap_.empty()) {
    heap_[0] = last;
    heapIndex_[last] = 0;
    heapDown(0);
  }
  return top;
}

}  // namespace tw
