#pragma once
// A random source for rule tests: answers from a script, records every range asked for, and
// fails the test when a range is empty or a scripted answer lies outside it.

#include <deque>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

class ScriptedDraw {
  public:
    explicit ScriptedDraw(std::vector<int> answers = {}) : answers(answers.begin(), answers.end()) {}

    int operator()(int lo, int hi) {
        ranges.emplace_back(lo, hi);
        EXPECT_LE(lo, hi) << "empty range reached the generator";
        // Past the script, sweep the range so that redraw loops still make progress.
        if (answers.empty())
            return hi > lo ? lo + static_cast<int>(sweep++ % (static_cast<long long>(hi) - lo + 1)) : lo;
        int v = answers.front();
        answers.pop_front();
        EXPECT_GE(v, lo);
        EXPECT_LE(v, hi);
        return v;
    }

    void push(int v) { answers.push_back(v); }
    size_t left() const { return answers.size(); }

    std::deque<int> answers;
    unsigned long long sweep = 0;
    std::vector<std::pair<int, int>> ranges;
};
