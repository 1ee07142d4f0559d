#pragma once

// ui/: the interface toolkit (canvases, rectangles, widgets, events, drawing); text/ holds labels and fonts.

#include "platform/ui/text/ui_font.h"
#include "platform/ui/text/ui_rich_text.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/text/ui_text_layout.h"
#include "platform/ui/text/ui_utf8.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_event_list.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_rect.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_settings.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tap.h"
