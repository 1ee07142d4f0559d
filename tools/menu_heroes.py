"""The heroes tab of the main menu's tree: the hero upgrade list, the squad power and the heroes/skills
switch; the hero card over the menu; the not-enough-gold trade in the popups layer.

tools/gen-menu imports this module and calls its functions with its own layout helpers (`h`: label,
button, picture, panel, ribbon, box, stretch, image, clip, call, on_click, controller and the colours), so
that these screens keep the menu's one look.
"""

CELL = (330, 1060)      # one hero's cell in the list
GAP = 14                # between two cells
VIEW = (1080, 1120)     # the list's view port
PERK_ROWS = 6           # one per 25 levels up to 150

# The sprite sets the hero screens restyle their buttons, perks and card with.
SPRITE_SETS = {
    # 0 cell upgrade button, 1 card video button, 2 card video icon, 3 card upgrade button
    "upgrageButtons": [{"active": "button_green", "inactive": "button_grey"},
                       {"active": "button_purple", "inactive": "button_grey"},
                       {"active": "video", "inactive": "video"},
                       {"active": "button_green", "inactive": "button_grey"}],
    "perks": [{"active": "rate_star_on", "inactive": "rate_star_off"}] * PERK_ROWS,
    "popup": {"active": "panel_popup", "inactive": "panel_popup"},
}


def _pulse(h):
    """The upgrade button's look while the hero is affordable: a slow pulse (bool "Active")."""
    return h.controller([("Active", "Bool")], [("Idle", "Idle"), ("Ready", "Ready")],
                        [{"from": "Idle", "to": "Ready", "conditions": [{"parameter": "Active"}]},
                         {"from": "Ready", "to": "Idle", "conditions": [{"parameter": "Active", "mode": "IfNot"}]}],
                        [h.clip("Idle", 0.0, [("", "Scale", [[0, 1]])]),
                         h.clip("Ready", 1.2, [("", "Scale", [[0, 1], [0.6, 1.06], [1.2, 1]])], loop=True)])


def _flash(h, parent, name, sprite, size, pos=(0, 0)):
    """A burst that plays once each time it is shown."""
    fx = h.picture(parent, name, sprite, size, pos, active=False)
    fx.add("ClipPlayer", clips=[h.clip("Play", 0.7, [("", "Scale", [[0, 0.4], [0.3, 1.2], [0.7, 1.5]]),
                                                    ("", "Alpha", [[0, 1], [0.4, 1], [0.7, 0]]),
                                                    ("", "Active", [[0, 1], [0.69, 1], [0.7, 0]])])])
    return fx


def _cell(h, content, card):
    cell = h.panel(content, "Cell", CELL, (CELL[0] / 2, 0), sprite="panel_cell", anchor=(0, 0.5))
    cell.fields("Image")["colour"] = "#3b2c58"
    tap = h.button(cell, "Tap", (CELL[0], CELL[1]), sprite=None)
    tap.fields("Image")["colour"] = h.CLEAR
    portrait = h.picture(cell, "Portrait", "portrait_automatic", (280, 280), (0, 350))
    icon = h.picture(cell, "Icon", "portrait_automatic", (84, 84), (-112, 470), active=False)
    ava = h.picture(cell, "Ava", "portrait_automatic", (84, 84), (-112, 470), active=False)
    badge = h.picture(cell, "Level", "exp_star", (108, 108), (-118, 230))
    level = h.label(badge, "Value", (80, 60), (0, -4), text="1", font=44)
    lock = h.button(cell, "Lock", (160, 160), (0, 350), sprite="lock", active=False)
    name = h.label(cell, "Name", (300, 70), (0, 150), font=44)
    locked_name = h.label(cell, "LockedName", (300, 70), (0, 150), font=44, colour="#b8b0c8", active=False)
    power = h.box(cell, "Power", (300, 150), (0, 40))
    h.label(power, "Caption", (300, 50), (0, 40), key="Power_Hero", font=30, colour=h.CREAM)
    power_text = h.label(power, "Value", (300, 70), (0, -20), font=42, colour=h.GOLD)
    perk = h.box(cell, "Perk", (300, 80), (0, -90))
    bar = h.picture(perk, "Bar", "bar_frame", (200, 40), (-40, 0))
    fill = h.image(h.box(bar, "Fill", (184, 26), (-180 + 92, 0)), "bar_fill_yellow", fill="Horizontal")
    perk_icon = h.picture(perk, "Icon", "rate_star_on", (64, 64), (110, 0), active=False)
    info = h.button(cell, "Info", (84, 84), (118, 470), sprite="button_blue", text="i", font=52)
    upgrade = h.button(cell, "Upgrade", (290, 150), (0, -250), sprite="button_green", icon="coin", icon_size=80,
                       text="0", font=52)
    upgrade.add("Animator", updateMode="UnscaledTime", controller=_pulse(h))
    required = h.box(cell, "Required", (290, 150), (0, -250), active=False)
    required_text = h.label(required, "Text", (290, 110), text="Locked", font=42, colour=h.CREAM)
    offer = h.button(cell, "FreeUpgrade", (290, 130), (0, -410), sprite="button_purple", key="Free", font=46,
                     icon="video", icon_size=84, active=False)
    upgrade_fx = _flash(h, badge, "UpgradeFx", "rate_star_on", (200, 200))
    unlock_fx = _flash(h, cell, "UnlockFx", "rate_star_on", (420, 420), (0, 350))
    cell.add("SurviviorContent", rectTransform=cell, heroInfo=card, heroIcon=icon, heroNameText=name,
             costText=upgrade.child("Label"), levelText=level, upgradeButton=upgrade, rawImage=portrait,
             upgradeFX=upgrade_fx, upgradeButtonAnimator=upgrade, imageLevel=badge, imagePerkFillBar=fill,
             imagePerk=perk_icon, imageUpgradeButton=upgrade, newLevelPowerText=power_text, newLevelPower=power,
             fakeVideoUpgrade=offer, levelRequiredText=required_text, levelRequired=required, lockObj=lock,
             lockedName=locked_name, lockedNameText=locked_name, currentlevel=badge, infoButton=info, ava=ava,
             unlockFX=unlock_fx, ButtonShowInfor=info)
    h.on_click(tap, h.call(cell, "SurviviorContent.OnContentClick"))
    h.on_click(info, h.call(cell, "SurviviorContent.OpenHeroInfo", False))
    h.on_click(lock, h.call(cell, "SurviviorContent.OpenHeroInfo", True))
    h.on_click(upgrade, h.call(cell, "SurviviorContent.Upgrade", False))
    h.on_click(offer, h.call(cell, "SurviviorContent.Upgrade", True))
    return cell


def hero_card(h, root):
    """The hero card over the menu, with its own dim; the back key closes it."""
    layer = h.stretch(root, "HeroCard", active=False)
    h.image(layer, None, h.DIM, raycast=True)
    layer.add("ModalBlocker")
    card = h.panel(layer, "Card", (900, 1560), (0, 40))
    name = h.ribbon(card, 760, 740, key=None)
    name_text = h.label(name, "Title", (640, 90), (0, 6), font=56)
    portrait = h.picture(card, "Portrait", "portrait_automatic", (300, 300), (-220, 500))
    level_badge = h.picture(card, "Level", "exp_star", (110, 110), (-340, 380))
    level = h.label(level_badge, "Value", (80, 60), (0, -4), text="1", font=44)
    short = h.label(card, "Short", (440, 110), (180, 590), font=38, colour=h.INK, shadow=False, wrap=True,
                    min_font=20)
    opened_plate = h.picture(card, "PowerPlate", "panel_blue", (440, 200), (180, 430))
    h.label(opened_plate, "Caption", (400, 50), (0, 60), key="Power_Hero", font=32, colour=h.INK, shadow=False)
    power = h.label(opened_plate, "Value", (400, 70), (0, 0), font=52, colour=h.ORANGE, shadow=False)
    gain = h.label(opened_plate, "Gain", (400, 50), (0, -60), font=38, colour="#2e8a2e", shadow=False)
    locked_plate = h.picture(card, "LockedPowerPlate", "panel_blue", (440, 200), (180, 430), active=False)
    h.label(locked_plate, "Caption", (400, 50), (0, 50), key="Power_Hero", font=32, colour=h.INK, shadow=False)
    locked_power = h.label(locked_plate, "Value", (400, 70), (0, -20), font=52, colour=h.INK_SOFT, shadow=False)
    story_box = h.box(card, "Story", (780, 340), (0, 150))
    story = h.label(story_box, "Text", (780, 340), font=36, colour=h.INK, shadow=False, wrap=True, min_font=18,
                    align="UpperCentre")
    stripe = h.picture(card, "Locked", "stripe", (820, 150), (0, -60), active=False)
    stripe_text = h.label(stripe, "Text", (700, 130), font=40, wrap=True, min_font=20)
    # The perk rows, one per 25 levels, in a list that follows the last reached one.
    view = h.box(card, "Perks", (780, 330), (0, -250))
    view.add("RectMask")
    content = h.box(view, "Content", (780, 330), (0, 0), anchor=(0.5, 1), pivot=(0.5, 1))
    view.add("ScrollRect", axis="Vertical", content=content, viewport=view)
    row = h.picture(content, "Row", "panel_blue", (760, 94), (0, -47), anchor=(0.5, 1))
    row_icon = h.picture(row, "Icon", "rate_star_on", (74, 74), (-320, 0))
    row_level = h.label(row, "Level", (300, 70), (-120, 0), font=38, colour=h.INK, shadow=False, align="MiddleLeft")
    row_power = h.label(row, "Power", (300, 70), (200, 0), font=38, colour=h.INK, shadow=False, align="MiddleRight")
    row_on = h.picture(row, "Reached", "check", (56, 56), (330, 0), active=False)
    row_off = h.picture(row, "NotReached", "lock", (56, 56), (330, 0))
    row.add("UIHeroInfoPerk", rectTransform=row, imagePerk=row_icon, textLevel=row_level, textPower=row_power,
            active=row_on, inactive=row_off)
    perks = view
    buttons = h.box(card, "Buttons", (800, 170), (0, -570))
    upgrade = h.button(buttons, "Upgrade", (360, 160), (0, 0), sprite="button_green", icon="coin", icon_size=86,
                       text="0", font=54)
    video = h.button(buttons, "Video", (360, 160), (0, 0), sprite="button_purple", key="Free", font=50,
                     icon="video", icon_size=90)
    video_icon = video.child("Icon")
    upgrade_fx = _flash(h, card, "UpgradeFx", "rate_star_on", (420, 420), (-220, 500))
    upgrade_button_fx = _flash(h, upgrade, "Fx", "rate_star_on", (260, 260))
    video_button_fx = _flash(h, video, "Fx", "rate_star_on", (260, 260))
    close = h.button(card, "Close", (120, 120), (400, 730), sprite="button_red", icon="close", icon_size=80,
                     back=True)
    card.add("HeroInfo", DescriptionText=story, shortDescriptionText=short, rawImage=portrait,
             currentPowerText=power, currentPowerTextInactive=locked_power, activePowerPlashka=opened_plate,
             inactivePowerPlashka=locked_plate, costText=upgrade.child("Label"), newPower=gain,
             lockedStripe=stripe, lockedStripeText=stripe_text, buttonUpgrade=upgrade, buttonVideoUpgrade=video,
             levelText=level, heroname=name_text, popupImage=card, imageVideoUpgradeButton=video,
             imageVideo=video_icon, upgradeButtonFx=upgrade_button_fx, videoUpgradeButtonFx=video_button_fx,
             upgradeFx=upgrade_fx, descriptionRect=story_box, imageUpgradeButton=upgrade, perks=perks, layer=layer)
    perks.add("UIHeroInfoPerkController", scrollRect=view, content=content, cellTemplate=row, distanceBetweenCells=8.0,
              heroInfo=card)
    h.on_click(upgrade, h.call(card, "HeroInfo.Upgrade", False))
    h.on_click(video, h.call(card, "HeroInfo.Upgrade", True))
    h.on_click(close, h.call(card, "HeroInfo.Close"))
    return card, perks


def hero_screen(h, heroes, card):
    """The heroes tab: the switch, the squad power and the list. Returns the list's scroll content (the
    tab bar moves it) and the list object."""
    switch_row = h.box(heroes, "Switch", (900, 130), (0, 590))
    heroes_tab = h.button(switch_row, "Heroes", (430, 120), (-225, 0), sprite="button_orange", key="Upgrade",
                          font=48)
    skills_tab = h.button(switch_row, "Skills", (430, 120), (225, 0), sprite="button_grey", key="passive_abilities",
                          font=44)
    side = h.box(heroes, "HeroesSide", (1080, 1400), (0, -60))
    squad = h.picture(side, "SquadPower", "panel_dark", (620, 100), (0, 530))
    h.picture(squad, "Icon", "tab_heroes", (80, 80), (-250, 0))
    h.label(squad, "Caption", (300, 70), (-60, 0), key="Power_Hero", font=36, colour=h.CREAM, align="MiddleRight")
    squad_value = h.label(squad, "Value", (200, 70), (180, 0), text="0", font=48, colour=h.GOLD, align="MiddleLeft")
    squad.add("TopUI", powerText=squad_value)
    view = h.box(side, "List", VIEW, (0, -90))
    view.add("RectMask")
    content = h.box(view, "HeroContent", (VIEW[0], CELL[1]), (0, 0), anchor=(0, 0.5), pivot=(0, 0.5))
    view.add("ScrollRect", axis="Horizontal", content=content, viewport=view)
    cell = _cell(h, content, card)
    view.add("UISurvivorUpgradePanel", scrollRect=view, content=content, cellTemplate=cell, distanceBetweenCells=float(GAP),
             startBorder=float(GAP), horizontal=True)
    skills = h.box(heroes, "SkillsSide", (1080, 1400), (0, -60), active=False)
    h.coming_soon(skills, "passive_abilities", "passive_damage")
    heroes.add("SwitchButtonUpgrade", HerosBtn=heroes_tab, SkillBtn=skills_tab, Clicked="button_orange",
               UnClicked="button_grey", HeroesPanel=side, SkillPanel=skills)
    h.on_click(heroes_tab, h.call(heroes, "SwitchButtonUpgrade.HerosBtnClick"))
    h.on_click(skills_tab, h.call(heroes, "SwitchButtonUpgrade.SkillBtnClick"))
    return content, view


def not_enough_money(h, popup):
    """Fills the popups layer's not-enough-gold place: the gold missing, its price in gems, the trade."""
    h.ribbon(popup, 720, 366, key="not_enough_gold")
    need = h.box(popup, "Need", (760, 110), (0, 180))
    h.label(need, "Caption", (340, 90), (-180, 0), key="you_need", font=48, colour=h.INK, shadow=False,
            align="MiddleRight")
    h.picture(need, "Icon", "coin", (90, 90), (40, 0))
    coins = h.label(need, "Value", (260, 90), (220, 0), text="0", font=56, colour=h.ORANGE, shadow=False,
                    align="MiddleLeft")
    price = h.box(popup, "Price", (760, 110), (0, 40))
    h.label(price, "Caption", (340, 90), (-180, 0), key="buy_it_for", font=48, colour=h.INK, shadow=False,
            align="MiddleRight")
    h.picture(price, "Icon", "pizza", (90, 90), (40, 0))
    gems = h.label(price, "Value", (260, 90), (220, 0), text="0", font=56, colour=h.ORANGE, shadow=False,
                   align="MiddleLeft")
    trade = h.button(popup, "Trade", (420, 160), (0, -150), sprite="button_green", key="Buy_now", font=58)
    close = h.button(popup, "Close", (110, 110), (380, 340), sprite="button_red", icon="close", icon_size=76,
                     back=True)
    popup.add("UINotEnoughMoney", lbl_coinsCount=coins, lbl_gemsCount=gems, btn_trade=trade)
    h.on_click(trade, h.call(popup, "UINotEnoughMoney.Trade"))
    return close
