#!/usr/bin/env python3
"""Writes the guide's shipped configuration (data/ORV/data/build/define/default.xml). The
demo board's (newer by its date) is written by the board's own builder.

Run from the repository root:  python3 tools/data/make_configuration.py
"""
from xml.sax.saxutils import quoteattr

BOARD = "http://127.0.0.1:8080"
DATE_SHIPPED = "1767225600000"   # 2026-01-01

VALUES = {
    "homeBannerPhone": "ORV/data/bitmap/interfaces/banner_phone.png",
    "homeBannerPad": "ORV/data/bitmap/interfaces/banner_pad.png",
    "bookmark": "ORV/data/bitmap/interfaces/bookmark.png",
    "colorMapPath": "#EB6A08",
    "weightMapPath": "6",
    "settingLanguage": "Langue · Language",
    "contactMail": "contact@orvalis-guide.fr",
    "pathUploadiOS": "https://apps.apple.com/app/id583920147",
    "pathUploadAndroid": "https://play.google.com/store/apps/details?id=fr.orvalis.guide",
    "versionUpload": "",
    "facebookImage": BOARD + "/images/share.jpg -distant",
    "imageServer": BOARD + "/images/marks/",
    "date": DATE_SHIPPED,
    "hasSearchByCode": "1",
    "searchCodeRestrict": "A-Z/0-9",
}

LANG_VALUES = {
    "FR": {"advert": "", "url": BOARD + "/site/fr/", "scoreURL": "intern",
           "mail": "partage@orvalis-guide.fr"},
    "UK": {"advert": "", "url": BOARD + "/site/en/", "scoreURL": "intern",
           "mail": "share@orvalis-guide.fr"},
}

# key: (French, English). Alert text lists: title , message , button [, button].
TEXTS = {
    "applicationName": ("Orvalis", "Orvalis"),
    "title": ("Circuits", "Tours"),
    "alertDownload": ("Téléchargement en cours , Un circuit est en cours de téléchargement. Ouvrir quand même celui-ci ? , Ouvrir , Annuler",
                      "Download under way , A tour is being downloaded. Open this one anyway? , Open , Cancel"),
    "alertUpload": ("Mise à jour , Une nouvelle version d'Orvalis est disponible. , Mettre à jour",
                    "Update , A new version of Orvalis is available. , Update"),
    "errorLoading": ("Oups , Une partie du guide n'a pas pu être chargée : il démarre avec ce qu'il a. , Ok",
                     "Oops , Part of the guide could not be loaded: it starts with what it has. , Ok"),
    "bookmarkLine": ("Mes favoris", "My bookmarks"),
    "buttonFacebookUnlog": ("Se déconnecter de Facebook", "Log out of Facebook"),
    "buttonMail": ("Nous écrire", "Write to us"),
    "buttonReset": ("Effacer mes traces", "Erase my traces"),
    "changeLanguage": ("Changer de langue , Passer en *lan* ? Les circuits téléchargés et les favoris seront effacés. , Oui , Non",
                       "Change language , Switch to *lan*? Downloaded tours and bookmarks will be removed. , Yes , No"),
    "choiceScoreMode": ("Mode de jeu , Jouer en mode concours ou en mode libre ? , Concours , Libre",
                        "Game mode , Play in contest mode or free mode? , Contest , Free"),
    "choiceScoreModeFree": ("Mode libre , Jouer sans compter vos points ? , Oui , Non",
                            "Free mode , Play without counting your points? , Yes , No"),
    "choiceScoreModeSave": ("Mode concours , Jouer en comptant vos points pour un profil ? , Oui , Non",
                            "Contest mode , Play and count your points for a profile? , Yes , No"),
    "copyright": ("© Orvalis · Office de tourisme de Vaudrac", "© Orvalis · Vaudrac tourist office"),
    "credits": ("Crédits", "Credits"),
    "creditsInformation": ("[t]Orvalis[/t][br/]Le guide des circuits de Vaudrac.[br/][br/][st]Conception[/st][br/]Office de tourisme de Vaudrac[br/][br/][st]Textes et photos[/st][br/]Service du patrimoine",
                           "[t]Orvalis[/t][br/]The guide to the tours of Vaudrac.[br/][br/][st]Design[/st][br/]Vaudrac tourist office[br/][br/][st]Texts and photos[/st][br/]Heritage department"),
    "deleteWay": ("Supprimer , Supprimer le circuit « *name* » de l'appareil ? , Oui , Non",
                  "Delete , Remove the tour “*name*” from the device? , Yes , No"),
    "deleteWayFailed": ("Supprimer , Le circuit « *name* » n'a pas pu être supprimé de l'appareil ; il reste tel quel. , Ok",
                        "Delete , The tour “*name*” could not be removed from the device; it stays as it was. , Ok"),
    "downloadWay": ("Télécharger , Télécharger le circuit « *name* » (*size*) ? , Oui , Non",
                    "Download , Download the tour “*name*” (*size*)? , Yes , No"),
    "downloadWayError": ("Pas de connexion , Le téléchargement demande une connexion à Internet. , Ok",
                         "No connection , Downloading needs an Internet connection. , Ok"),
    "downloadWayFailed": ("Téléchargement interrompu , Le circuit « *name* » n'a pas pu être téléchargé entièrement ; rien n'a changé sur l'appareil. Réessayez plus tard. , Ok",
                          "Download interrupted , The tour “*name*” could not be downloaded whole; nothing changed on the device. Please try again later. , Ok"),
    "downloadWayWait": ("Patience , Ce circuit est déjà en cours de téléchargement. , Ok",
                        "Please wait , This tour is already being downloaded. , Ok"),
    "errorConnection": ("Connexion , Cette fonction demande une connexion à Internet. , Ok",
                        "Connection , This needs an Internet connection. , Ok"),
    "errorFacebook": ("Facebook , La connexion à Facebook a échoué. , Ok",
                      "Facebook , Logging in to Facebook failed. , Ok"),
    "errorWayNotLoad": ("Circuit , Téléchargez d'abord ce circuit. , Ok",
                        "Tour , Download this tour first. , Ok"),
    "facebookDeconnection": ("Facebook , Vous êtes déconnecté de Facebook. , Ok",
                             "Facebook , You are logged out of Facebook. , Ok"),
    "facebookDescription": ("Orvalis , Je découvre Vaudrac avec Orvalis.",
                            "Orvalis , I am discovering Vaudrac with Orvalis."),
    "facebookError": ("Le partage sur Facebook a échoué.", "Sharing on Facebook failed."),
    "footerSearchByCode": ("Recherche par code", "Search by code"),
    "footerSearchByTerm": ("Recherche par mot", "Search by term"),
    "footerSearchTitle": ("Rechercher", "Search"),
    "footerShareTitle": ("Partager", "Share"),
    "footerShareWithFacebook": ("Sur Facebook", "On Facebook"),
    "footerShareWithMail": ("Par e-mail", "By e-mail"),
    "gamePlayAll": ("Concours , Vous avez joué toutes vos parties. , Ok",
                    "Contest , You have played all your games. , Ok"),
    "gamePlayNumber": ("Concours , Il vous reste *x* parties. , Jouer , Annuler",
                       "Contest , *x* games left. , Play , Cancel"),
    "gamePreparation": ("Quiz , Préparez-vous : le chronomètre va démarrer. , C'est parti",
                        "Quiz , Get ready: the timer is about to start. , Go"),
    "gameReturn": ("Quitter , Quitter la partie en cours ? , Oui , Non",
                   "Leave , Leave the game under way? , Yes , No"),
    "headerScoreButtonFree": ("Libre", "Free"),
    "headerScoreButtonSave": ("Concours", "Contest"),
    "headerScorePoints": ("*point* pt", "*point* pt"),
    "headerScoreTime": ("*M*:*S*", "*M*:*S*"),
    "headerScoreUserAnonyme": ("Anonyme", "Anonymous"),
    "homeAuto": ("Bienvenue , Télécharger maintenant les circuits conseillés ? , Oui , Plus tard",
                 "Welcome , Download the recommended tours now? , Yes , Later"),
    "logChoiceChoose": ("Choisissez votre profil", "Choose your profile"),
    "logChoiceNew": ("Nouveau profil", "New profile"),
    "logChoiceSubmit": ("Valider", "Confirm"),
    "mailObject": ("Découvrez Vaudrac avec Orvalis", "Discover Vaudrac with Orvalis"),
    "markPage": ("Page X", "Page X"),
    "openURL": ("Quitter , Ouvrir cette page dans le navigateur ? , Oui , Non",
                "Leave , Open this page in the browser? , Yes , No"),
    "openURLDefault": ("Site , Ouvrir le site de l'office de tourisme ? , Oui , Non",
                       "Web site , Open the tourist office's web site? , Yes , No"),
    "rateBox": ("Vous aimez Orvalis ? , Donnez-nous votre avis. , Noter , Plus tard , Ne plus demander",
                "Enjoying Orvalis? , Tell us what you think. , Rate , Later , Never"),
    "removeUser": ("Profil , Supprimer ce profil ? , Oui , Non",
                   "Profile , Remove this profile? , Yes , No"),
    "resetCookies": ("Effacer , Effacer vos parties, profils et étapes consultées ? , Oui , Non",
                     "Erase , Erase your games, profiles and visited steps? , Yes , No"),
    "resetCookiesConfirm": ("Effacer , Vos traces sont effacées. , Ok",
                            "Erase , Your traces are erased. , Ok"),
    "scoreSaveNoUser": ("Concours , Choisissez un profil pour enregistrer votre score. , Ok",
                        "Contest , Choose a profile to save your score. , Ok"),
    "scoreSaveTime": ("Concours , Vous avez joué vos *x* parties : revenez dans quelques jours pour rejouer. , Ok",
                      "Contest , You have played your *x* games: come back in a few days to play again. , Ok"),
    "scoreShowBack": ("Retour", "Back"),
    "scoreShowFacebook": ("Partager", "Share"),
    "scoreShowHighScore": ("Meilleurs scores", "High scores"),
    "scoreStepEnd": ("Bravo ! Vous avez *point* points.", "Well done! You have *point* points."),
    "searchInput": ("Un mot, un lieu…", "A word, a place…"),
    "searchCodeInput": ("Code de l'étape", "Step code"),
    "searchWait": ("Recherche…", "Searching…"),
    "searchCodeWait": ("Recherche du code…", "Looking for the code…"),
    "searchNothing": ("Aucun résultat", "Nothing found"),
    "searchCodeNothing": ("Aucune étape avec ce code", "No step with this code"),
    "settings": ("Réglages", "Settings"),
    "settingsLanguage": ("Langue", "Language"),
    "settingsReset": ("Mes traces", "My traces"),
    "submit": ("Inscription", "Sign up"),
    "submitCountry": ("Pays", "Country"),
    "submitError": ("Inscription , Vérifiez les champs en rouge. , Ok",
                    "Sign up , Check the fields in red. , Ok"),
    "submitErrorAccept": ("Acceptez le règlement", "Accept the rules"),
    "submitErrorMail": ("Adresse e-mail manquante", "E-mail address missing"),
    "submitErrorMailConfirm": ("Les adresses diffèrent", "The addresses differ"),
    "submitErrorMailExist": ("Adresse déjà utilisée", "Address already used"),
    "submitErrorMailValid": ("Adresse e-mail invalide", "Invalid e-mail address"),
    "submitErrorName": ("Nom manquant", "Name missing"),
    "submitInputMandatory": ("* champ obligatoire", "* required field"),
    "submitMail": ("E-mail *", "E-mail *"),
    "submitMailConfirm": ("Confirmer l'e-mail *", "Confirm e-mail *"),
    "submitName": ("Nom *", "Name *"),
    "submitNewsletter": ("Recevoir les nouvelles de Vaudrac", "Receive news from Vaudrac"),
    "submitRules": ("Règlement du concours", "Contest rules"),
    "submitRulesAccept": ("J'accepte le règlement", "I accept the rules"),
    "submitTown": ("Ville", "Town"),
    "submitValid": ("Valider", "Confirm"),
}

LANGUAGES = [("lan1", "fr", "1", "Français", "ORV/data/bitmap/interfaces/flag_fr.png"),
             ("lan2", "uk", "2", "English", "ORV/data/bitmap/interfaces/flag_uk.png")]

WAYS = [
    {"name": "way1", "id": "remparts", "language": "fr , uk",
     "title": "Les remparts , The ramparts",
     "facebookDescription": "Le tour des remparts de Vaudrac , Around the ramparts of Vaudrac",
     "path": BOARD + "/ways/remparts_fr.zip , " + BOARD + "/ways/remparts_uk.zip",
     "size": "4,2 Mo", "mode": "scroll", "numero": "1",
     "image": BOARD + "/images/remparts.jpg -afterLoad",
     "picto": BOARD + "/images/remparts_picto.png -afterLoad",
     "auto": "1", "date": "1767225600000", "score": "0"},
    {"name": "way2", "id": "vieilleville", "language": "fr , uk",
     "title": "La vieille ville , The old town",
     "facebookDescription": "Les ruelles de la vieille ville , The lanes of the old town",
     "path": BOARD + "/ways/vieilleville_fr.zip , " + BOARD + "/ways/vieilleville_uk.zip",
     "size": "6,8 Mo", "mode": "scroll", "numero": "2",
     "image": BOARD + "/images/vieilleville.jpg -afterLoad",
     "picto": BOARD + "/images/vieilleville_picto.png -afterLoad",
     "auto": "0", "date": "1767225600000", "score": "1", "scoreNumber": "3", "scoreDay": "7",
     "scoreWeeklyDay": "2 , 9", "scoreDateEnd": "1798761600000", "scoreRefresh": "s1"},
    {"name": "way3", "id": "rives", "language": "fr",
     "title": "Au fil de la rivière",
     "facebookDescription": "Au fil de la rivière",
     "path": BOARD + "/ways/rives_fr.zip",
     "size": "3,1 Mo", "mode": "static", "numero": "1", "picto": "river",
     "auto": "0", "date": "1767225600000", "score": "0"},
]


def element(name, fields, indent="\t"):
    attrs = "".join(f"\n{indent}\t{k}={quoteattr(v)}" for k, v in fields.items())
    return f"{indent}<{name}{attrs}/>"


def document(date, comment):
    values = dict(VALUES, date=date)
    out = ['<?xml version="1.0" encoding="UTF-8"?>', comment, "<DEFAULT>",
           element("values", values)]
    for code, fields in LANG_VALUES.items():
        out.append(element("values" + code, fields))
    for i, code in enumerate(["FR", "UK"]):
        out.append(element("text" + code, {k: v[i] for k, v in TEXTS.items()}))
    for key, code, numero, title, image in LANGUAGES:
        out.append(element(key, {"language": code, "numero": numero, "title": title,
                                 "image": image}))
    for way in WAYS:
        fields = dict(way)
        out.append(element(fields.pop("name"), dict({"name": way["name"]}, **fields)))
    out.append("</DEFAULT>")
    return "\n".join(out) + "\n"


def main():
    shipped = document(DATE_SHIPPED, "<!-- Written by tools/data/make_configuration.py. The default "
                       "configuration shipped with the guide: used as it is until the board's "
                       "server answers. -->")
    with open("data/ORV/data/build/define/default.xml", "w") as f:
        f.write(shipped)


if __name__ == "__main__":
    main()
