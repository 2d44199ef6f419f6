// The count-up of a number label.
#pragma once

namespace eng {
class Node;
}

class UINumberTextAction {
  public:
    // Stops the node's actions; on a text widget then counts from `from` to `to`, one
    // step every 0.01 s, reading the current value back from the label's text.
    static void animationToNumber(eng::Node* label, int from, int to);
    // The step the count-up takes.
    static int stepFor(int from, int to);
};
