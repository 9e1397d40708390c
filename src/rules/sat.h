// A small satisfiability solver (conflict-driven clause learning): clauses over numbered variables, solved
// within a budget of decisions. It serves searches whose rules are easier to state as clauses than to
// propagate by hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace tw {

class SatSolver {
 public:
  // A literal: variable v true is 2v, false is 2v + 1.
  using Lit = int;
  static Lit yes(int v) { return 2 * v; }
  static Lit no(int v) { return 2 * v + 1; }

  enum class Answer { Satisfiable, Unsatisfiable, Unknown };

  // Conflicts before the first restart (later ones follow the Luby sequence).
  explicit SatSolver(std::uint64_t restartUnit = 64) : restartUnit_(restartUnit) {}

  int addVariable();
  int variables() const { return static_cast<int>(value_.size()); }
  // Adds a clause (any order, repeats allowed) before solving; false once the clauses contradict each
  // other outright.
  bool addClause(std::span<const Lit> clause);
  bool addClause(std::initializer_list<Lit> clause) {
    return addClause(std::span<const Lit>(clause.begin(), clause.size()));
  }
  // Searches for an assignment that satisfies every clause; Unknown when `maxDecisions` ran out first, or
  // the decisions taken in all went past `bound` (when given: another search's, which can stop this one).
  // May be called again after more clauses are added: what it learnt stays.
  Answer solve(std::uint64_t maxDecisions, const std::atomic<std::uint64_t>* bound = nullptr);
  // The variable's value in the assignment found.
  bool value(int v) const { return model_[v] != 0; }
  std::uint64_t decisions() const { return decisions_; }
  std::uint64_t conflicts() const { return conflicts_; }
  // Before solving: a variable branched on before those of lower `activity` (all start at 0), and the value
  // it is first tried with.
  void prefer(int v, double activity) {
    activity_[v] = activity;
    heapUp(heapIndex_[v]);
  }
  void setPhase(int v, bool value) { phase_[v] = value ? 1 : 0; }
  // A late variable is branched on only once every other one has a value.
  void setLate(int v) { late_[v] = 1; }

 private:
  static constexpr int kNoReason = -1;
  // Learnt clauses of at most this glue are always kept; the first reduction comes after kReduceStep learnt
  // clauses, each later one kReduceStep more after the one before.
  static constexpr int kKeptGlue = 3;
  static constexpr std::uint64_t kReduceStep = 2000;

  int litValue(Lit l) const {  // 1 true, 0 false, -1 unassigned
    const int v = value_[l >> 1];
    return v < 0 ? -1 : v ^ (l & 1);
  }
  int level() const { return static_cast<int>(trailStart_.size()); }
  void assign(Lit l, int reason);
  int propagate();  // the clause in conflict, or kNoReason
  void analyse(int conflict, std::vector<Lit>& learnt, int& backLevel);
  // Whether literal `l` of a learnt clause follows from the clause's other literals through reasons
  // alone, looking only at decision levels in `levels` (a bit per level modulo 32).
  bool implied(Lit l, std::uint32_t levels);
  std::uint32_t levelBit(int v) const { return std::uint32_t{1} << (levelOf_[v] & 31); }
  void backtrack(int toLevel);
  // Adds a clause (a learnt one with its glue: the decision levels its literals span; 0 for the given ones).
  int attach(std::span<const Lit> clause, int glue);
  void watch(int clause);
  int glueOf(std::span<const Lit> clause);
  // At level 0: drops the less useful half of the learnt clauses and what level 0 settled.
  void reduce();
  // The literals of clause `c`, where they lie in one array of all clauses.
  Lit* lits(int c) { return arena_.data() + start_[static_cast<std::size_t>(c)]; }
  int size(int c) const { return size_[static_cast<std::size_t>(c)]; }
  void bump(int v);
  int pickBranch();
  // The variables not yet assigned, most active first (a binary heap).
  void heapUp(int i);
  void heapDown(int i);
  void heapInsert(int v);
  int heapPop();

  std::vector<Lit> arena_;
  std::vector<std::uint32_t> start_;
  std::vector<int> size_;
  std::vector<int> glue_;  // by clause: 0 for a given clause, the glue of a learnt one
  std::vector<std::uint32_t> levelStamp_;
  std::uint32_t stamp_ = 0;
  std::uint64_t learntSince_ = 0, reduceAt_ = kReduceStep;
  std::vector<Lit> scratch_;
  std::vector<Lit> stack_;    // literals still to look at while minimising a learnt clause
  std::vector<int> cleared_;  // variables marked while minimising, to unmark afterwards
  // By literal: the clauses watching it, visited when it turns false, each with one of its other literals:
  // while that one is true the clause holds and need not be read.
  struct Watch {
    int clause;
    Lit blocker;
  };
  std::vector<std::vector<Watch>> watches_;
  struct Implied {
    Lit lit;
    int clause;
  };
  std::vector<std::vector<Implied>> binaries_;  // by literal: what two-literal clauses make true when it turns false
  std::vector<signed char> value_, model_, phase_;
  std::vector<int> levelOf_, reason_;
  std::vector<double> activity_;
  std::vector<char> seen_;
  std::vector<char> late_;
  std::vector<int> deferred_;  // late variables taken off the heap since the last backtrack
  std::vector<Lit> trail_;
  std::vector<int> trailStart_;
  std::vector<int> heap_, heapIndex_;
  std::size_t head_ = 0;
  double bumpBy_ = 1;
  std::uint64_t restartUnit_;
  bool broken_ = false;
  std::uint64_t decisions_ = 0, conflicts_ = 0;
};

}  // namespace tw
