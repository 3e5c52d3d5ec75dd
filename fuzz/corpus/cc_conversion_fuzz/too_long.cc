    ***** Too Long *****

    ====
    Categories: MAIN DISH       beef            quick and easy

                                                                12
    a note on line seven          x



       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
       1        c     rice
    DIRECTIONS
    Step 0
    Step 1
    Step 2
    Step 3
    Step 4
    *** Rec
    ***** After Ctrl-Z *****
