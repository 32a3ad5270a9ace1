// The frame that the game scene's full-page placeholders share: a styled dark page with a
// vertical layout, returned for the page's content.
#pragma once

class QVBoxLayout;
class QWidget;

QVBoxLayout *setupPlaceholderFrame(QWidget *page);
