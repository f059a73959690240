#pragma once
// An incremental linear constraint solver (the Cassowary algorithm): linear
// equalities and inequalities over variables, each required or weighted by a
// strength, solved by the dual simplex method so that constraints can be added
// and removed one at a time and edit variables moved cheaply. The layout of
// views is built on it; it knows nothing of views.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/App/Export.h"

namespace ui::cassowary {

// A variable is a shared cell holding the value the solver last found.
class PLATFORM_UI_API Variable {
public:
    explicit Variable(std::string name = {}) : data_(std::make_shared<Data>(Data{std::move(name), 0})) {}
    const std::string& name() const { return data_->name; }
    double value() const { return data_->value; }
    void setValue(double v) { data_->value = v; }
    bool operator<(const Variable& o) const { return data_ < o.data_; }
    bool operator==(const Variable& o) const { return data_ == o.data_; }

private:
    friend class Solver;
    struct Data {
        std::string name;
        double value;
    };
    std::shared_ptr<Data> data_;
};

struct PLATFORM_UI_API Term {
    Variable variable;
    double coefficient = 1;
};

// Σ coefficient·variable + constant.
struct PLATFORM_UI_API Expression {
    std::vector<Term> terms;
    double constant = 0;
    Expression() = default;
    Expression(double c) : constant(c) {}
    Expression(const Variable& v, double coefficient = 1) : terms{{v, coefficient}} {}
    Expression& add(const Variable& v, double coefficient) {
        terms.push_back({v, coefficient});
        return *this;
    }
    double value() const {
        double sum = constant;
        for (auto& t : terms) sum += t.coefficient * t.variable.value();
        return sum;
    }
};

namespace strength {
// Required constraints must hold; the others are weighed against each other.
inline constexpr double required = 1e30;
}  // namespace strength

enum class Relation { lessOrEqual, equal, greaterOrEqual };

// `expression relation 0`, with a strength.
class PLATFORM_UI_API Constraint {
public:
    Constraint(Expression expression, Relation relation, double strength = strength::required);
    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    double strength() const { return data_->strength; }
    bool isRequired() const { return data_->strength >= strength::required; }
    bool operator<(const Constraint& o) const { return data_ < o.data_; }
    bool operator==(const Constraint& o) const { return data_ == o.data_; }

private:
    friend class Solver;
    struct Data {
        Expression expression;
        Relation relation;
        double strength;
    };
    std::shared_ptr<Data> data_;
};

class PLATFORM_UI_API Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    enum class Result { ok, duplicate, unsatisfiable, unknown, badStrength };
    // An unsatisfiable required constraint is not added (the solver keeps its previous state).
    Result addConstraint(const Constraint& constraint);
    Result removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    // Forgets a variable no constraint names any longer (its value is no longer kept).
    void removeVariable(const Variable& variable);

    // Edit variables: a non-required strength, then suggested values.
    Result addEditVariable(const Variable& variable, double strength);
    Result removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    Result suggestValue(const Variable& variable, double value);

    // Writes the solution into the variables (only when it may have changed since it was last written: the
    // variables' values are the solver's to set).
    void updateVariables();
    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui::cassowary
