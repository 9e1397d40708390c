// The satisfiability solver against trying every assignment on random small formulas, solved once and
// again after more clauses, and its decision budget.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "rules/random.h"
#include "rules/sat.h"

namespace tw {
namespace {

using Lit = SatSolver::Lit;
using Formula = std::vector<std::vector<Lit>>;

// A literal is twice its variable number plus one when negated, so it is true when the variable's
// bit differs from its low bit. Literal 5 is variable 2 negated: under assignment 3 bit 2 is 0,
// which differs from 1, so it holds. An empty clause fails; an empty formula holds.
bool holds(const Formula& f, std::uint32_t assignment) {
  for (const auto& clause : f) {
    bool any = false;
    for (Lit l : clause) any = any || (((assignment >> (l >> 1)) & 1u) != static_cast<std::uint32_t>(l & 1));
    if (!any) return false;
  }
  return true;
}

int countModels(const Formula& f, int vars) {
  int models = 0;
  // The shift needs fewer than 32 variables; the callers stay at 12 or below, so at most 4096
  // assignments are tried.
  for (std::uint32_t a = 0; a < (1u << vars); ++a) models += holds(f, a);
  return models;
}

// A random formula over `vars` variables: `clauses` clauses of one to four literals.
Formula randomFormula(content::Rng& rng, int vars, int clauses) {
  Formula f(static_cast<std::size_t>(clauses));
  for (auto& clause : f) {
    const int size = 1 + rng.below(4);
    // Literals are drawn independently, so a clause may repeat one or hold a variable both plain
    // and negated.
    for (int i = 0; i < size; ++i) clause.push_back(2 * rng.below(vars) + rng.below(2));
  }
  return f;
}

std::string show(const Formula& f) {
  std::ostringstream out;
  for (const auto& clause : f) {
    out << "(";
    for (Lit l : clause) out << ((l & 1) ? " -" : " ") << (l >> 1);
    out << " )";
  }
  return out.str();
}

SatSolver::Answer load(SatSolver& sat, const Formula& f, int vars) {
  for (int v = 0; v < vars; ++v) sat.addVariable();
  bool ok = true;
  // The call stands left of && so that the remaining clauses are still added after one was
  // refused.
  for (const auto& clause : f) ok = sat.addClause(clause) && ok;
  return ok ? SatSolver::Answer::Unknown : SatSolver::Answer::Unsatisfiable;
}

std::uint32_t modelOf(const SatSolver& sat, int vars) {
  std::uint32_t a = 0;
  for (int v = 0; v < vars; ++v) a |= static_cast<std::uint32_t>(sat.value(v)) << v;
  return a;
}

TEST(SatSolver, AgreesWithTryingEveryAssignment) {
  content::Rng rng(11);
  for (int trial = 0; trial < 600; ++trial) {
    const int vars = 3 + trial % 10;
    const Formula f = randomFormula(rng, vars, 2 + rng.below(5 * vars));
    SatSolver sat(1 + trial % 7);  // restarts from every conflict to every few
    // The result is dropped on purpose of the check below: solve itself must report Unsatisfiable
    // even when a clause was already refused here.
    load(sat, f, vars);
    const SatSolver::Answer answer = sat.solve(1'000'000);
    const int models = countModels(f, vars);
    ASSERT_NE(answer, SatSolver::Answer::Unknown) << show(f);
    ASSERT_EQ(answer == SatSolver::Answer::Satisfiable, models > 0) << show(f);
    if (models > 0) {
      EXPECT_TRUE(holds(f, modelOf(sat, vars))) << show(f);
    }
  }
}

TEST(SatSolver, SolvingAgainAfterEachModelIsForbiddenListsEveryModel) {
  content::Rng rng(5);
  for (int trial = 0; trial < 120; ++trial) {
    const int vars = 4 + trial % 6;
    const Formula original = randomFormula(rng, vars, vars + rng.below(2 * vars));
    Formula f = original;
    SatSolver sat;
    int found = 0;
    if (load(sat, f, vars) != SatSolver::Answer::Unsatisfiable) {
      // There are at most 2^vars models, so a solver that kept repeating one leaves the loop with
      // a count that cannot match.
      while (sat.solve(1'000'000) == SatSolver::Answer::Satisfiable && found <= (1 << vars)) {
        const std::uint32_t model = modelOf(sat, vars);
        ASSERT_TRUE(holds(f, model)) << show(f);
        ++found;
        std::vector<Lit> other;
        // Each literal is the opposite of the variable's value in the model, so the clause rules
        // out exactly this assignment. Model 01 over two variables gives "not 0, or 1".
        for (int v = 0; v < vars; ++v) other.push_back((model >> v & 1u) ? SatSolver::no(v) : SatSolver::yes(v));
        // With the clause in f too, the holds check also catches a model returned a second time.
        f.push_back(other);
        if (!sat.addClause(other)) break;
      }
    }
    EXPECT_EQ(found, countModels(original, vars)) << show(original);
  }
}

TEST(SatSolver, ADecisionBudgetOrAnotherSearchsBoundStopsItUnanswered) {
  // Seven pigeons in six holes: no way, and far from obvious to a solver.
  constexpr int kPigeons = 7, kHoles = 6;
  // Variable p * 6 + h says that pigeon p sits in hole h; pigeon 2 in hole 3 is variable 15.
  auto hole = [](int p, int h) { return p * kHoles + h; };
  SatSolver sat;
  for (int v = 0; v < kPigeons * kHoles; ++v) sat.addVariable();
  for (int p = 0; p < kPigeons; ++p) {
    std::vector<Lit> some;
    for (int h = 0; h < kHoles; ++h) some.push_back(SatSolver::yes(hole(p, h)));
    sat.addClause(some);
  }
  // No hole takes two pigeons. With q below p each pair comes once: 21 pairs in each of 6 holes,
  // 126 clauses.
  for (int h = 0; h < kHoles; ++h)
    for (int p = 0; p < kPigeons; ++p)
      for (int q = 0; q < p; ++q) sat.addClause({SatSolver::no(hole(p, h)), SatSolver::no(hole(q, h))});
  EXPECT_EQ(sat.solve(10), SatSolver::Answer::Unknown);
  EXPECT_LE(sat.decisions(), 10u);
  // The bound is compared with the running decision count, which carries over between calls, hence
  // the offset from its present value. One decision past the bound is tolerated below.
  const std::atomic<std::uint64_t> bound{sat.decisions() + 5};
  EXPECT_EQ(sat.solve(1'000'000, &bound), SatSolver::Answer::Unknown);
  EXPECT_LE(sat.decisions(), bound.load() + 1);
  EXPECT_EQ(sat.solve(10'000'000), SatSolver::Answer::Unsatisfiable);
  EXPECT_EQ(sat.solve(10), SatSolver::Answer::Unsatisfiable) << "and stays so";
}

}  // namespace
}  // namespace tw
