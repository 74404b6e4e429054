// Contacts: what a ball meeting a cell or the edge of the playfield means for the battle. The
// handlers run inside the physics steps of the frame loop and of the aim simulation.

#include <string>

#include "engine/core/DesignSize.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleDialogs.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewParts.h"
#include "game/battle/Step.h"
#include "game/battle/ZafBox.h"
#include "game/services/EventReportManager.h"

using battleview::state;

namespace {

// Where a pickup sprite or a dropped chest starts, from the cell's lower-left corner.
constexpr float CELL_CENTRE_X = 46.0f;
constexpr float CELL_CENTRE_Y = 47.0f;

// Null for a missing shape or body; the casts in ballOf() then yield null as well.
engine::Node* ownerOf(engine::PhysicsShape* shape) {
    return shape && shape->getBody() ? shape->getBody()->getNode() : nullptr;
}

}  // namespace

// The ball is told from the other body by what its node is, not by the order of the shapes.
Ball* BattleView::ballOf(engine::PhysicsContact& contact, ZafBox** box) {
    engine::Node* a = ownerOf(contact.getShapeA());
    engine::Node* b = ownerOf(contact.getShapeB());
    Ball* ball = dynamic_cast<Ball*>(a);
    engine::Node* other = b;
    if (!ball) {
        ball = dynamic_cast<Ball*>(b);
        other = a;
    }
    // Null when the other body is not a cell, such as the edge.
    if (box) *box = dynamic_cast<ZafBox*>(other);
    return ball;
}

// While aiming, a box or treasure only raises the ball's hit counter and moves the markers; its
// score, the steps and the ads stay untouched. It still returns true as in play, while a new-ball
// cell returns false in both cases.
bool BattleView::onBoxContactBegin(engine::PhysicsContact& contact) {
    ZafBox* box = nullptr;
    Ball* ball = ballOf(contact, &box);
    if (!ball || !box) return false;
    const bool aiming = status == STATUS_SHOW_LINE;
    const engine::PhysicsContactData* data = contact.getContactData();
    auto takeContactPoint = [this, ball, data] {
        // Without a contact point the ball keeps its previous one.
        if (data->count < 1) return;
        const engine::Vec2 p = convertToNodeSpace(data->points[0]);
        ball->setContactPoint(p.x, p.y);
    };

    switch (box->getType()) {
        case ZafBox::TYPE_BOX:
            if (aiming) {
                ball->hit();
                checkLineBallHit(ball);
                return true;
            }
            // Has to come before the hit, because afterCellHit() plays the snow at this point and
            // recordHitStep() copies it into the step.
            takeContactPoint();
            hitBox(ball, ball->getBody(), box);
            checkAdWillShow();
            return true;
        case ZafBox::TYPE_TREASURE:
            if (aiming) {
                ball->hit();
                checkLineBallHit(ball);
                return true;
            }
            // Read before hitTreasure() below changes the score: at 1, this hit is the one that
            // breaks the chest, so the gift and the report belong to it.
            if (box->getScore() == 1) {
                state()->setMapHadTreasureStatus(false);
                spawnTreasureGift(box);
                state()->reportBattleStatus(EventReportManager::EVENT_HIT_FALL_TREASURE_BOX,
                                            {{"currentLevel", std::to_string(state()->getRowIndex())},
                                             {"isDeath", std::to_string(state()->isDeath() ? 1 : 0)}});
            }
            takeContactPoint();
            hitTreasure(ball, ball->getBody(), box);
            checkAdWillShow();
            return true;
        case ZafBox::TYPE_NEW_BALL: {
            // An aiming ball must not collect the pickup.
            if (aiming) return false;
            state()->addNewBall();
            box->hitNewBall();
            checkAdWillShow();
            Ball* sprite = getNewBallFromCache();
            // The cell's y is relative to panelBox, so the panel's own y is added. A cell at (92,
            // 300) in a panel at y = 200 puts the sprite at (138, 547).
            sprite->setPosition(box->getPositionX() + CELL_CENTRE_X,
                                box->getPositionY() + panelBox->getPositionY() + CELL_CENTRE_Y);
            sprite->setVisible(true);
            newBallsFalling.emplace_back(sprite);
            return false;
        }
        default:
            return false;
    }
}

bool BattleView::onBottomContactBegin(engine::PhysicsContact& contact) {
    Ball* ball = ballOf(contact, nullptr);
    if (!ball) return true;
    const bool aiming = status == STATUS_SHOW_LINE;
    // The edge includes walls and ceiling, so height tells a landing apart. With a bottom of 200
    // and a ball of 30, contacts at y = 230 or lower are landings and higher ones are bounces.
    if (ball->getPositionY() <= bottomSize.height + ballSize.height) {
        if (aiming) {
            ball->setVisible(false);
            return true;
        }
        ball->disablePhysicsBody();
        ball->setPositionY(homeBallPos.y);
        ball->setIsActivity(false);
        // Only the first ball to land in a turn sets the next start; later ones are just stopped
        // at the home height.
        if (firstLanding) {
            firstLanding = false;
            // The next turn starts here, kept a whole ball away from the screen's sides.
            float x = ball->getPositionX();
            // Only a ball reaching past a side is moved. On a width of 720 with a ball of 30, x =
            // 710 becomes 690 and x = 10 becomes 30, while x = 700 stays.
            if (x + ballSize.width / 2 > engine::DESIGN_SIZE.width)
                x = engine::DESIGN_SIZE.width - ballSize.width;
            else if (x - ballSize.width / 2 < 0)
                x = ballSize.width;
            // showLine() reads this value back as the x of the next aim.
            state()->setStartPosX(x);
            setEndBallPositionX(x);
            ballEnd->setVisible(true);
        }
        return true;
    }
    // For an aiming ball, a wall or ceiling counts as a hit just as a cell does, so the markers
    // can sit on either.
    if (aiming) {
        ball->hit();
        checkLineBallHit(ball);
    } else {
        checkAdWillShow();
    }
    return true;
}

// The velocity is copied first, then the cell is hit and the step recorded; a null body gives a
// zero velocity. The overload without a body does the hit alone and records no step.
void BattleView::hitBox(Ball* ball, engine::PhysicsBody* body, ZafBox* box) {
    const engine::Vec2 velocity = body ? body->getVelocity() : engine::Vec2();
    hitBox(ball, box);
    recordHitStep(ball, box, velocity);
}

void BattleView::hitTreasure(Ball* ball, engine::PhysicsBody* body, ZafBox* box) {
    const engine::Vec2 velocity = body ? body->getVelocity() : engine::Vec2();
    hitTreasure(ball, box);
    recordHitStep(ball, box, velocity);
}

// The follower that replays this step hits the same cell again, or, once the cell has broken,
// flies on from here with the velocity the ball had before its bounce.
void BattleView::recordHitStep(Ball* ball, ZafBox* box, const engine::Vec2& velocity) {
    // The step comes from the pool and belongs to the ball once added.
    Step* step = Step::take();
    step->setHitedBox(box);
    step->setVelocity(velocity);
    step->setX(ball->getPositionX());
    step->setY(ball->getPositionY());
    step->setContactPoint(ball->getContactPointX(), ball->getContactPointY());
    ball->addStep(step);
}

// Only boxes and treasures with a score of at least 1 count. Empty places, new-ball cells and
// cells already at 0 do not, so a cell broken by the current hit is ignored even if it is still in
// its slot.
bool BattleView::boardHasStandingBox() const {
    for (int slot = 0; slot < BattleStatusManager::ROWS; ++slot) {
        for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
            const ZafBox* cell = state()->getBox(slot, column);
            if (!cell) continue;
            const int type = cell->getType();
            if ((type == ZafBox::TYPE_BOX || type == ZafBox::TYPE_TREASURE) && cell->getScore() >= 1)
                return true;
        }
    }
    return false;
}

void BattleView::hitBox(Ball* ball, ZafBox* box) {
    box->hitBox();
    afterCellHit(ball, box);
}

void BattleView::hitTreasure(Ball* ball, ZafBox* box) {
    box->hitTreasure();
    afterCellHit(ball, box);
}

// Expects the hit to have been applied already. A cell with score left only gets the snow effect;
// one that broke leads to the search of the whole board, and the celebration follows only when
// nothing is left standing.
void BattleView::afterCellHit(Ball* ball, ZafBox* box) {
    if (box->getScore() > 0) {
        playSnowAnim(ball->getContactPointX(), ball->getContactPointY());
        return;
    }
    if (boardHasStandingBox()) return;
    showAwesomeAnim();
    // Reached only on a cleared board, so the rating dialog never follows an ordinary hit.
    if (state()->canShowRateGuide()) {
        state()->showRateGuide();
        openRateGuideDialog(this);
    }
}
