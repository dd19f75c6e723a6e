/*
 * Builds the points window and fills its text; setCoin does nothing while that text widget is
 * missing.
 */
#include "screens/coin_ui_view.h"

#include "engine/ui/text.h"
#include "util/string_util.h"

void CoinUIView::create() {
  root.Create(world_, PATH);
  coinText = root.Widget<engine::Text>("Canvas/Image_PointBase/Text_Point");
}

void CoinUIView::setCoin(int64_t coin) {
  if (coinText) coinText->SetText(StringUtil::Format("{0} p", coin));
}
