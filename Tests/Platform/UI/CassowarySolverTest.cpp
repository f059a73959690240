/*
 * Checks the constraint solver by building small systems and comparing the variable values after
 * updateVariables. Each constraint compares an expression with zero, so a bound such as x ≥ 10 is
 * written as x - 10 ≥ 0, with a negative constant. A constraint given no strength is required,
 * while a numeric strength makes it a preference that may give way.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Layout/CassowarySolver.h"

using namespace ui::cassowary;

TEST(CassowarySolver, RequiredInequalitiesBoundWeakerPreferences) {
    Solver solver;
    Variable x("x"), y("y");
    // x ≥ 10, x ≤ 100; x wants 200 weakly; y = 2x + 5.
    Expression lower(x);
    lower.constant = -10;
    EXPECT_EQ(solver.addConstraint(Constraint(lower, Relation::greaterOrEqual)), Solver::Result::ok);
    Expression upper(x);
    upper.constant = -100;
    solver.addConstraint(Constraint(upper, Relation::lessOrEqual));
    Expression wish(x);
    wish.constant = -200;
    // Strength 1 yields to the required cap, so x stops at 100 and y follows as 2 * 100 + 5 = 205.
    solver.addConstraint(Constraint(wish, Relation::equal, 1));
    Expression link(y);
    link.add(x, -2);
    link.constant = -5;
    solver.addConstraint(Constraint(link, Relation::equal));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 100);
    EXPECT_DOUBLE_EQ(y.value(), 205);
}

TEST(CassowarySolver, StrongerPreferenceWinsAndRemovalRestoresTheOther) {
    Solver solver;
    Variable x;
    Expression a(x), b(x);
    a.constant = -10;
    b.constant = -50;
    Constraint weak(a, Relation::equal, 10), strong(b, Relation::equal, 1000);
    solver.addConstraint(weak);
    solver.addConstraint(strong);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 50);
    EXPECT_EQ(solver.removeConstraint(strong), Solver::Result::ok);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    // The first removal already took it out, so a repeat reports unknown.
    EXPECT_EQ(solver.removeConstraint(strong), Solver::Result::unknown);
}

TEST(CassowarySolver, ConflictingRequiredConstraintIsRefusedAndTheRestHolds) {
    Solver solver;
    Variable x;
    Expression a(x), b(x);
    a.constant = -10;
    b.constant = -20;
    ASSERT_EQ(solver.addConstraint(Constraint(a, Relation::equal)), Solver::Result::ok);
    EXPECT_EQ(solver.addConstraint(Constraint(b, Relation::equal)), Solver::Result::unsatisfiable);
    Expression below(x);
    below.constant = -5;
    // x is fixed at 10, so x ≤ 5 is refused as well; reading 10 below shows that neither refused
    // constraint left a trace.
    EXPECT_EQ(solver.addConstraint(Constraint(below, Relation::lessOrEqual)), Solver::Result::unsatisfiable);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
}

TEST(CassowarySolver, EditVariablesMoveIncrementally) {
    Solver solver;
    Variable left, width, right;
    Expression sum(right);
    sum.add(left, -1).add(width, -1);
    solver.addConstraint(Constraint(sum, Relation::equal));
    Expression minimum(width);
    minimum.constant = -30;
    solver.addConstraint(Constraint(minimum, Relation::greaterOrEqual));
    ASSERT_EQ(solver.addEditVariable(left, 1000), Solver::Result::ok);
    ASSERT_EQ(solver.addEditVariable(right, 1000), Solver::Result::ok);
    EXPECT_EQ(solver.addEditVariable(left, strength::required), Solver::Result::duplicate);
    // One solver serves all rounds, so each starts from the previous solution. In the last, 60 -
    // 50 leaves only 10, but the required minimum holds width at 30; the equally strong
    // suggestions cannot both be met, so only width is checked.
    for (auto [l, r, w] : {std::tuple{0.0, 100.0, 100.0}, {20.0, 60.0, 40.0}, {50.0, 60.0, 30.0}}) {
        solver.suggestValue(left, l);
        solver.suggestValue(right, r);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(width.value(), w) << l << " " << r;
    }
}
