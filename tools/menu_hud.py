"""The run's HUD pieces, the idle-income popup and the end-of-run screens of the main menu's tree.

tools/gen-menu imports this module and calls its functions with its own layout helpers (`h`: label,
button, picture, panel, ribbon, box, stretch, image, clip, call, on_click and the colours), so that these
screens keep the menu's one look.
"""

# The streak's cheers, drawn at random; the kills that bring one and the gap that breaks the streak.
STREAK_KEYS = ["Killing_Spree", "Brutal", "Rampage", "Killing_Frenzy", "Overkill", "Unstoppable", "Killpocalypse",
               "Killionaire"]
STREAK_KILLS = 5
STREAK_DELAY = 2.5


def boss_panel_states(h):
    """The boss panel's state machine: "HideAll" hides the whole panel once a world's last boss is down,
    until the next run clears it."""
    hidden = [(path, "Active", [[0, 0]]) for path in ("ProgressToBoss", "BossHealth", "BossReady", "Skull")]
    return h.controller([("BossInDaHause", "Bool"), ("HideAll", "Bool")], [("Shown", "Shown"), ("Hidden", "Hidden")],
                        [{"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "HideAll"}]},
                         {"from": "Hidden", "to": "Shown",
                          "conditions": [{"parameter": "HideAll", "mode": "IfNot"}]}],
                        [h.clip("Shown", 0.0, [("Skull", "Active", [[0, 1]])]), h.clip("Hidden", 0.0, hidden)])


def streak(h, hud):
    """The kill-streak announcer under the HUD's score: three layers of the same words, the "Two" state
    showing them for a moment, and a burst behind them."""
    holder = h.box(hud, "Streak", (900, 220), (0, -470), anchor=(0.5, 1), pivot=(0.5, 1))
    burst = h.picture(holder, "Burst", "rate_star_on", (260, 260), active=False)
    burst.add("ClipPlayer", clips=[h.clip("Cheer", 0.8, [("", "Scale", [[0, 0.4], [0.3, 1.4], [0.8, 1.8]]),
                                                        ("", "Alpha", [[0, 1], [0.5, 0.8], [0.8, 0]])])])
    back = h.label(holder, "Back", (880, 160), (6, -8), font=96, colour="#5a1a00", shadow=False, active=False)
    text = h.label(holder, "Text", (880, 160), font=96, colour=h.ORANGE, active=False)
    front = h.label(holder, "Front", (880, 160), (-3, 4), font=96, colour=h.GOLD, shadow=False, active=False)
    pop = [[0, 0.3], [0.15, 1.15], [0.3, 1], [1.4, 1], [1.6, 0.6]]
    tracks = []
    for path in ("Back", "Text", "Front"):
        tracks += [(path, "Active", [[0, 1], [1.59, 1], [1.6, 0]]), (path, "Scale", pop)]
    tracks += [("Burst", "Active", [[0, 1], [0.79, 1], [0.8, 0]])]
    holder.add("Animator", controller=h.controller([], [("Idle", None), ("Two", "Two")],
                                                   clips=[h.clip("Two", 1.6, tracks)]))
    holder.add("UIStreak", text=text, textFront=front, textBack=back, streakCount=[STREAK_KILLS],
               streakDelay=STREAK_DELAY, anim=holder, fx=burst, fxClip="Cheer", streakKeys=STREAK_KEYS,
               delayBetweenShow=20.0, speed=5.0)
    return holder


def offline_popup(h, card):
    """The idle-income popup's content: what was earned while away, OK and the video that triples it."""
    h.ribbon(card, 720, 366, key="Offline_Reward")
    h.label(card, "Caption", (720, 130), (0, 170), key="While_you_were_offline_you_earned", font=46, colour=h.INK,
            wrap=True, shadow=False, min_font=22)
    row = h.box(card, "Amount", (620, 120), (0, 10))
    h.picture(row, "Icon", "coin", (104, 104), (-200, 0))
    reward = h.label(row, "Reward", (420, 110), (70, 0), text="0", font=76, colour=h.INK, shadow=False,
                     align="MiddleLeft")
    ok = h.button(card, "Ok", (320, 150), (-200, -260), sprite="button_green", key="Ok", font=62, back=True)
    video = h.button(card, "Video", (320, 150), (200, -260), sprite="button_purple", icon="video", icon_size=96,
                     text="x3", font=62)
    return reward, ok, video


def game_over_screens(h, root):
    """The end of a run: the game-over manager on the screen's root and the story run's screen in its
    card. The car mode's and PvP's screens come with their own parts. Returns the root and the OK button."""
    game_over = h.stretch(root, "GameOver", active=False)
    h.image(game_over, None, "#1a1028c8", raycast=True)
    game_over.add("CanvasGroup")
    card = h.panel(game_over, "Card", (880, 1190), (0, 60))
    story = h.stretch(card, "Story")
    title = h.ribbon(story, 720, 575, key="Game_over").child("Title")
    score = h.label(story, "Score", (760, 110), (0, 400), text="0", font=80, colour=h.ORANGE, shadow=False)

    def figure(name, y, icon, key):
        row = h.panel(story, name, (760, 130), (0, y), sprite="panel_blue")
        h.picture(row, "Icon", icon, (100, 100), (-310, 0))
        h.label(row, "Caption", (330, 90), (-80, 0), key=key, font=42, colour=h.INK_SOFT, shadow=False,
                align="MiddleLeft")
        return h.label(row, "Value", (270, 100), (225, 0), text="0", font=64, colour=h.INK, shadow=False,
                       align="MiddleRight")

    coins = figure("Coins", 240, "coin", "Coins")
    multiplier = h.picture(story.child("Coins"), "Multiplier", "multiplier_x3", (110, 110), (400, 30),
                           active=False)
    experience = figure("Experience", 90, "exp_star", "Exp")
    survivors = figure("Survivors", -60, "tab_heroes", "New_Grumblers")
    time_row = h.box(story, "Time", (760, 90), (0, -190))
    h.label(time_row, "Caption", (430, 80), (-110, 0), key="Survival_time", font=42, colour=h.INK_SOFT,
            shadow=False, align="MiddleRight")
    time = h.label(time_row, "Value", (250, 80), (240, 0), text="00:00", font=50, colour=h.INK, shadow=False)
    buttons = h.box(story, "Buttons", (800, 180), (0, -420))
    ok = h.button(buttons, "Ok", (340, 170), (-200, 0), sprite="button_green", key="Ok", font=68)
    video = h.button(buttons, "Video", (340, 170), (200, 0), sprite="button_purple", icon="video", icon_size=110,
                     text="x3", font=68)
    story.add("UIGamePlayGO", popUpName=title, coinsCountText=coins, timeText=time, multiplierImageObj=multiplier,
              buttonOk=ok, buttonX2=video, expCountText=experience, grumblersCountText=survivors, scoreText=score)
    game_over.add("GameOverManager", popUpRect=card, gamePlayGameOver=story)
    return game_over, ok
